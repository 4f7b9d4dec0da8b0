"""The balance report: plays the built-in player over several seeds for each content folder and each
kind of player, and writes what happened as numbers (summary.json) and as plots (index.html).

Every figure comes from the runner's report line (`keelguard --report`); nothing reads the log.
Run it through scripts/balance.sh, which finds or builds the runner.
"""

import argparse
import collections
import concurrent.futures
import html
import io
import json
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend is chosen first)

# The kinds of player: a bot profile, and whether the record starts with every lasting upgrade at its
# top level (the planted record) instead of fresh.
CASES = [
    ("idle", "idle", False),
    ("builder", "builder", False),
    ("spender", "spender", False),
    ("upgraded", "builder", True),
]
FIRST_FEW_RUNS = 3  # "after the first few runs": the spender's upgrades need some losses to pay for


def parse_args():
    p = argparse.ArgumentParser(prog="scripts/balance.sh", description=__doc__.split("\n\n")[0])
    p.add_argument("--out", required=True, type=Path, help="folder for index.html and summary.json")
    p.add_argument("--content", type=Path, default=Path(__file__).resolve().parent.parent / "content",
                   help="the content folder (default: the project's content/)")
    p.add_argument("--against", type=Path, help="a second content folder, shown beside the first on the same seeds")
    p.add_argument("--seeds", type=int, default=4, help="how many seeds (default 4)")
    p.add_argument("--first-seed", type=int, default=1,
                   help="the first seed (default 1); 5 with --seeds 4 plays seeds the content was not tuned on")
    p.add_argument("--seconds", type=float, default=1800, help="length of each run (default 1800)")
    p.add_argument("--runner", type=Path, required=True, help="the keelguard binary")
    a = p.parse_args()
    if a.seeds < 1 or a.first_seed < 0 or a.seconds <= 0:
        p.error("--seeds must be 1 or more, --first-seed 0 or more and --seconds above 0")
    a.seed_list = list(range(a.first_seed, a.first_seed + a.seeds))
    for folder in [a.content] + ([a.against] if a.against else []):
        if not (folder / "game.json").is_file():
            p.error(f"{folder} is not a content folder (no game.json)")
    return a


# ---- Running ---------------------------------------------------------------------------------------

def planted_record(content: Path) -> str:
    """A record with every lasting upgrade at its top level and the line-up they give."""
    game = json.loads((content / "game.json").read_text())
    top = {row["type"]: len(row["items"]) - 1 for row in game["upgrades"]}
    names = ["addStartUnit", "addOpenSlot", "addMoney"]
    levels = [top.get(n, top.get(i, 0)) for i, n in enumerate(names)]
    slots = len(json.loads((content / "battle.json").read_text())["places"])
    open_slots = min(slots - 1, max(levels[1], levels[0]))
    units = min(open_slots, levels[0])
    return json.dumps({
        "upgrades": [{"type": i, "level": level} for i, level in enumerate(levels)],
        "slots": list(range(open_slots + 1)),
        "units": [{"slot": s, "level": 0} for s in range(units + 1)],
    })


def play(runner: Path, content: Path, profile: str, planted: bool, seed: int, seconds: float, work: Path) -> dict:
    data = work / "data"
    data.mkdir(parents=True)
    if planted:
        (data / "player_state").write_text(planted_record(content))
    command = [str(runner), "--headless", f"--bot={profile}", "--seed", str(seed), "--seconds", str(seconds),
               "--report", "--content", str(content), "--data", str(data), "--config", str(work / "config")]
    done = subprocess.run(command, capture_output=True, text=True)
    lines = [line for line in done.stdout.splitlines() if line.startswith("report ")]
    if done.returncode != 0 or not lines:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    errors = [line for line in done.stderr.splitlines() if line.startswith("error: ")]
    report = json.loads(lines[-1][len("report "):])
    report["errors"] = errors[:20]
    return report


def play_all(args, contents):
    jobs = {}
    workers = len(os.sched_getaffinity(0))
    with tempfile.TemporaryDirectory(prefix="keelguard-balance-") as tmp, \
            concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for ci, content in enumerate(contents):
            for case, profile, planted in CASES:
                for seed in args.seed_list:
                    work = Path(tmp) / f"{ci}-{case}-{seed}"
                    jobs[(ci, case, seed)] = pool.submit(play, args.runner, content, profile, planted, seed,
                                                         args.seconds, work)
        return {key: job.result() for key, job in jobs.items()}


# ---- Figures ---------------------------------------------------------------------------------------

def mean(values):
    values = list(values)
    return round(statistics.fmean(values), 2) if values else None


def share(part, whole):
    return round(part / whole, 3) if whole else None


def seed_figures(report: dict, lose_wave_range: int) -> dict:
    runs = report["runs"]
    lost = [r for r in runs if r["lost"] and r["waves"] > 0]
    replays = [r for r in runs[1:] if r["waves"] > 0]
    # A replay's first waves are thinned; the one after them is the first at full strength.
    full = lambda r: r["first"] + lose_wave_range  # noqa: E731
    decided = [r for r in replays if r["lost"] or r["reached"] > full(r)]
    highest = {}
    for w in report["waves"]:
        for mark in (600, 1200, 1800):
            if w["start"] <= mark:
                highest[mark] = max(highest.get(mark, 0), w["wave"])
    return {
        "waves_per_run": [r["waves"] for r in runs],
        "reached_per_run": [r["reached"] for r in runs],
        "first_per_run": [r["first"] for r in runs],
        "losses": report["losses"],
        "coins_earned": report["coins_earned"],
        "coins_spent": report["coins_spent"],
        "diamonds_earned": report["diamonds_earned"],
        "diamonds_spent": report["diamonds_spent"],
        "waves_reached": report["waves_reached"],
        "highest_by": {str(k): v for k, v in sorted(highest.items())},
        "first_run_waves": runs[0]["waves"] if runs else 0,
        "mean_waves_per_lost_run": mean(r["waves"] for r in lost),
        "mean_waves_per_run_later": mean(r["waves"] for r in lost[FIRST_FEW_RUNS:]),
        "replays_past_first_full_wave": [sum(r["reached"] > full(r) for r in decided), len(decided)],
        "ending_waves": [r["reached"] for r in lost],
        "ending_places": [r["reached"] - r["first"] + 1 for r in lost],
        "errors": report.get("errors", []),
    }


def case_figures(seeds: list) -> dict:
    """What the seeds of one case add up to: the curve's measures."""
    past = sum(s["replays_past_first_full_wave"][0] for s in seeds)
    decided = sum(s["replays_past_first_full_wave"][1] for s in seeds)
    ends = [w for s in seeds for w in s["ending_waves"]]
    places = [p for s in seeds for p in s["ending_places"]]
    lost_waves = [w for s in seeds for w in s["waves_per_run"][: len(s["ending_waves"])]]
    later = [w for s in seeds for w in s["waves_per_run"][FIRST_FEW_RUNS: len(s["ending_waves"])]]

    def top_share(values):
        if not values:
            return None, None
        value, count = collections.Counter(values).most_common(1)[0]
        return value, share(count, len(values))

    wave, wave_share = top_share(ends)
    place, place_share = top_share(places)
    return {
        "first_run_waves": [s["first_run_waves"] for s in seeds],
        "waves_per_run": mean(lost_waves),
        "waves_per_run_after_first_few": mean(later),
        "replays_past_first_full_wave": share(past, decided),
        "highest_wave": mean(s["waves_reached"] for s in seeds),
        "highest_by": {m: mean(s["highest_by"].get(m, 0) for s in seeds) for m in ("600", "1200", "1800")},
        "losses": mean(s["losses"] for s in seeds),
        "coins_earned": mean(s["coins_earned"] for s in seeds),
        "most_common_ending_wave": {"wave": wave, "share": wave_share},
        "most_common_ending_place": {"place": place, "share": place_share},
        "errors": sum(len(s["errors"]) for s in seeds),
    }


def factor_table(content: Path):
    game = json.loads((content / "game.json").read_text())
    return game["balanceFactors"], game.get("WaveNoBalance", 5), game.get("LoseWaveRange", 5)


def factor_at(rows, wave_index):
    for row in rows:
        if row["maxWave"] >= wave_index:
            return row["factor"]
    return rows[-1]["factor"]


def summarise(args, contents, reports):
    summary = {"seeds": args.seed_list, "seconds": args.seconds, "contents": []}
    for ci, content in enumerate(contents):
        rows, no_balance, lose_range = factor_table(content)
        entry = {"content": str(content), "cases": {}}
        for case, profile, planted in CASES:
            per_seed = {}
            for seed in summary["seeds"]:
                report = reports[(ci, case, seed)]
                per_seed[str(seed)] = {
                    **seed_figures(report, lose_range),
                    "waves": [[w["wave"], w["run"], w["start"], w["seconds"], w["players"], w["enemies"], w["balance"],
                               w["thinned"]] for w in report["waves"]],
                    "coins": report["coins"],
                    "cards": [[c["t"], c["card"]] for c in report.get("bot", {}).get("cards", [])],
                    "upgrades": [[u["t"], u["upgrade"], u["level"]] for u in report["upgrades"]],
                }
            entry["cases"][case] = {"profile": profile, "planted_record": planted,
                                    "figures": case_figures(list(per_seed.values())), "seeds": per_seed}
        top = max((w[0] for c in entry["cases"].values() for s in c["seeds"].values() for w in s["waves"]), default=1)
        top = max(top, no_balance + 10)  # short runs still show where the table starts
        entry["balance_table"] = [[i + 1, factor_at(rows, i) if i >= no_balance else None] for i in range(top)]
        entry["checks"] = checks(entry["cases"])
        summary["contents"].append(entry)
    summary["columns"] = {"waves": ["wave", "run", "start", "seconds", "players", "enemies", "balance", "thinned"],
                          "coins": ["t", "earned", "spent"], "cards": ["t", "card"],
                          "upgrades": ["t", "upgrade", "level"]}
    return summary


def checks(cases):
    """The curve a player should meet, as plain pass/fail lines with the numbers behind them."""
    f = {name: c["figures"] for name, c in cases.items()}
    b, i, s, u = f["builder"], f["idle"], f["spender"], f["upgraded"]

    def ratio(x, y):
        return round(x / y, 2) if x is not None and y else None

    ends = [c["most_common_ending_wave"]["share"] or 0 for name, c in f.items() if name != "idle"]
    climbs = all(c["highest_by"]["600"] < c["highest_by"]["1200"] < c["highest_by"]["1800"]
                 for name, c in f.items() if name != "idle")
    return [
        ["a new player's first run lasts 6 to 15 waves", all(6 <= w <= 15 for w in b["first_run_waves"]),
         f"builder: {b['first_run_waves']}"],
        ["at least a third of the replays play past the first full-strength wave",
         all((c["replays_past_first_full_wave"] or 0) >= 1 / 3 for n, c in f.items() if n != "idle"),
         ", ".join(f"{n} {c['replays_past_first_full_wave']}" for n, c in f.items())],
        ["the upgraded record plays at least 1.15 x the waves per run of a fresh one",
         (ratio(u["waves_per_run"], b["waves_per_run"]) or 0) >= 1.15,
         f"{u['waves_per_run']} / {b['waves_per_run']} = {ratio(u['waves_per_run'], b['waves_per_run'])}"],
        ["the builder beats the idle player by a wide margin (1.5 x the highest wave)",
         (ratio(b["highest_wave"], i["highest_wave"]) or 0) >= 1.5,
         f"highest wave {b['highest_wave']} / {i['highest_wave']} = {ratio(b['highest_wave'], i['highest_wave'])}"],
        ["the spender does at least as well as the builder after the first few runs",
         (s["waves_per_run_after_first_few"] or 0) >= (b["waves_per_run_after_first_few"] or 0)
         and s["highest_wave"] >= b["highest_wave"],
         f"waves per run {s['waves_per_run_after_first_few']} vs {b['waves_per_run_after_first_few']}, "
         f"highest wave {s['highest_wave']} vs {b['highest_wave']}"],
        ["no single wave ends most runs", all(e <= 0.5 for e in ends),
         "largest share of runs ended at one wave: " + str(max(ends, default=None))],
        ["the highest wave keeps climbing (at 600, 1200 and 1800 s)", climbs,
         ", ".join(f"{n} {list(c['highest_by'].values())}" for n, c in f.items())],
        ["no error line in any run", all(c["errors"] == 0 for c in f.values()),
         ", ".join(f"{n} {c['errors']}" for n, c in f.items())],
    ]


# ---- The page --------------------------------------------------------------------------------------

def svg(fig) -> str:
    buffer = io.StringIO()
    fig.savefig(buffer, format="svg", bbox_inches="tight")
    plt.close(fig)
    text = buffer.getvalue()
    return text[text.index("<svg"):]


def grid(summary, title, draw, height=2.6):
    """One row of plots per case, one column per content folder."""
    contents = summary["contents"]
    fig, axes = plt.subplots(len(CASES), len(contents), figsize=(6.2 * len(contents), height * len(CASES)),
                             squeeze=False, sharex="row", sharey="row")
    for col, entry in enumerate(contents):
        for row, (case, _, _) in enumerate(CASES):
            ax = axes[row][col]
            draw(ax, entry, case, entry["cases"][case]["seeds"])
            ax.set_title(f"{case}: {entry['content']}", fontsize=9)
            ax.grid(alpha=0.3)
    fig.suptitle(title)
    fig.tight_layout()
    return svg(fig)


def draw_waves_per_run(ax, entry, case, seeds):
    width = 0.6 / len(seeds)
    for k, (seed, s) in enumerate(seeds.items()):
        runs = range(1, len(s["reached_per_run"]) + 1)
        ax.plot(runs, s["reached_per_run"], marker="o", ms=3, label=f"seed {seed} highest wave")
        ax.bar([r + width * (k - (len(seeds) - 1) / 2) for r in runs], s["waves_per_run"], width=width, alpha=0.35)
    ax.set_xlabel("run")
    ax.set_ylabel("wave (line) / waves played (bars)")
    ax.legend(fontsize=6)


def draw_seconds_per_wave(ax, entry, case, seeds):
    for seed, s in seeds.items():
        ax.scatter([w[0] for w in s["waves"]], [w[3] for w in s["waves"]], s=6, label=f"seed {seed}")
    ax.set_xlabel("wave")
    ax.set_ylabel("seconds until the next wave")
    ax.legend(fontsize=6)


def draw_coins(ax, entry, case, seeds):
    for seed, s in seeds.items():
        t = [c[0] for c in s["coins"]]
        line, = ax.plot(t, [c[1] for c in s["coins"]], label=f"seed {seed} earned")
        ax.plot(t, [c[2] for c in s["coins"]], ls="--", color=line.get_color(), label=f"seed {seed} spent")
    ax.set_xlabel("seconds")
    ax.set_ylabel("coins so far")
    ax.legend(fontsize=6, ncol=2)


def draw_highest(ax, entry, case, seeds):
    for seed, s in seeds.items():
        t, top, best = [], [], 0
        for w in s["waves"]:
            best = max(best, w[0])
            t.append(w[2])
            top.append(best)
        ax.step(t, top, where="post", label=f"seed {seed}")
    ax.set_xlabel("seconds")
    ax.set_ylabel("highest wave so far")
    ax.legend(fontsize=6)


def draw_taken(ax, entry, case, seeds):
    for seed, s in seeds.items():
        y = int(seed)
        ax.scatter([c[0] for c in s["cards"]], [y] * len(s["cards"]), s=8, marker="|", color="tab:blue")
        for t, upgrade, level in s["upgrades"]:
            ax.scatter([t], [y + 0.25], s=30, marker="^", color="tab:red")
            ax.annotate(f"{upgrade} {level}", (t, y + 0.3), fontsize=5, rotation=30)
        starts = {}
        for wave, run, start, *_ in s["waves"]:
            starts.setdefault(run, start)
        ax.scatter([t for run, t in starts.items() if run > 0], [y - 0.25] * (len(starts) - 1 if starts else 0),
                   s=10, marker="v", color="grey")
    ax.set_xlabel("seconds (blue: a card taken, red: a lasting upgrade bought, grey: a new run)")
    ax.set_ylabel("seed")


def balance_plot(summary):
    contents = summary["contents"]
    fig, axes = plt.subplots(1, len(contents), figsize=(6.2 * len(contents), 3.4), squeeze=False, sharey=True)
    for col, entry in enumerate(contents):
        ax = axes[0][col]
        table = [(w, f) for w, f in entry["balance_table"] if f is not None]
        ax.step([w for w, _ in table], [f for _, f in table], where="mid", color="black", label="table factor")
        for case, _, _ in CASES:
            points = [(w[0], w[6]) for s in entry["cases"][case]["seeds"].values() for w in s["waves"] if w[6] > 0]
            ax.scatter([p[0] for p in points], [p[1] for p in points], s=5, alpha=0.5, label=f"{case}: ratio applied")
        if any(f > 0 for _, f in table):
            ax.set_yscale("log")
        ax.set_xlabel("wave")
        ax.set_ylabel("factor / balance ratio r")
        ax.set_title(entry["content"], fontsize=9)
        ax.grid(alpha=0.3)
        ax.legend(fontsize=6)
    fig.suptitle("The balance factor per wave, and the ratio each balanced wave was strengthened by")
    fig.tight_layout()
    return svg(fig)


FIGURE_ROWS = [
    ("first run, waves (per seed)", lambda f: f["first_run_waves"]),
    ("waves per run", lambda f: f["waves_per_run"]),
    (f"waves per run after the first {FIRST_FEW_RUNS}", lambda f: f["waves_per_run_after_first_few"]),
    ("replays past their first full-strength wave", lambda f: f["replays_past_first_full_wave"]),
    ("highest wave", lambda f: f["highest_wave"]),
    ("highest wave by 600 / 1200 / 1800 s", lambda f: " / ".join(str(v) for v in f["highest_by"].values())),
    ("most common ending wave (share)", lambda f: f"{f['most_common_ending_wave']['wave']} "
                                                  f"({f['most_common_ending_wave']['share']})"),
    ("most common ending place in a run (share)", lambda f: f"{f['most_common_ending_place']['place']} "
                                                            f"({f['most_common_ending_place']['share']})"),
    ("losses", lambda f: f["losses"]),
    ("coins earned", lambda f: f["coins_earned"]),
    ("error lines", lambda f: f["errors"]),
]


def figures_table(summary) -> str:
    head = "".join(f"<th>{html.escape(case)}<br><small>{html.escape(e['content'])}</small></th>"
                   for case, _, _ in CASES for e in summary["contents"])
    rows = []
    for label, get in FIGURE_ROWS:
        cells = "".join(f"<td>{html.escape(str(get(e['cases'][case]['figures'])))}</td>"
                        for case, _, _ in CASES for e in summary["contents"])
        rows.append(f"<tr><th>{html.escape(label)}</th>{cells}</tr>")
    return f"<table><tr><th></th>{head}</tr>{''.join(rows)}</table>"


def checks_table(summary) -> str:
    parts = []
    for e in summary["contents"]:
        rows = "".join(f"<tr class={'pass' if ok else 'fail'}><td>{'yes' if ok else 'NO'}</td>"
                       f"<td>{html.escape(what)}</td><td>{html.escape(why)}</td></tr>" for what, ok, why in e["checks"])
        parts.append(f"<h3>{html.escape(e['content'])}</h3><table>{rows}</table>")
    return "".join(parts)


def write_page(summary, out: Path):
    plots = [
        ("Waves per run", grid(summary, "Highest wave of each run (lines) and waves played in it (bars)",
                               draw_waves_per_run)),
        ("Highest wave over time", grid(summary, "Highest wave reached so far", draw_highest)),
        ("Seconds per wave", grid(summary, "Seconds from the start of each wave to the next wave or the loss",
                                  draw_seconds_per_wave)),
        ("Coins over time", grid(summary, "Coins earned and spent so far", draw_coins)),
        ("Balance factor per wave", balance_plot(summary)),
        ("Cards and upgrades taken", grid(summary, "When cards were taken and lasting upgrades bought",
                                          draw_taken, height=2.2)),
    ]
    seeds = summary["seeds"]
    page = f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Keelguard balance report</title>
<style>
body {{ font: 14px sans-serif; margin: 24px; color: #222; }}
table {{ border-collapse: collapse; margin: 8px 0 24px; }}
td, th {{ border: 1px solid #ccc; padding: 3px 8px; text-align: left; vertical-align: top; }}
tr.pass td:first-child {{ color: #070; }} tr.fail td:first-child {{ color: #b00; font-weight: bold; }}
svg {{ max-width: 100%; height: auto; }}
</style></head><body>
<h1>Keelguard balance report</h1>
<p>Seeds {seeds[0]} to {seeds[-1]}, {summary['seconds']:g} s each. Players: <b>idle</b> closes popups and takes
cards; <b>builder</b> also spends its coins on heroes, merges and slots; <b>spender</b> also buys a lasting
upgrade on every start offer its diamonds pay for; <b>upgraded</b> is the builder on a record with every
lasting upgrade at its top level.
The numbers are in <a href="summary.json">summary.json</a>.</p>
<h2>The curve</h2>{checks_table(summary)}
<h2>Figures</h2>{figures_table(summary)}
{''.join(f'<h2>{html.escape(title)}</h2>{plot}' for title, plot in plots)}
</body></html>
"""
    (out / "index.html").write_text(page)


def main():
    args = parse_args()
    contents = [args.content] + ([args.against] if args.against else [])
    reports = play_all(args, contents)
    summary = summarise(args, contents, reports)
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "summary.json").write_text(json.dumps(summary, indent=1))
    write_page(summary, args.out)
    for entry in summary["contents"]:
        print(f"{entry['content']}:")
        for what, ok, why in entry["checks"]:
            print(f"  {'yes' if ok else 'NO '} {what}: {why}")
    print(f"report in {args.out / 'index.html'}")


if __name__ == "__main__":
    sys.exit(main())
