"""The balance report's page (index.html): the verdict on top (the checks, then the differences that are
real, or what a sweep did), the figures that say why, then the plots, every content folder or swept
value overlaid in one panel per kind of player. It draws from summary.json's values alone.

Sections: formatting; the verdict; the figures table; plots; the page.
"""

import html
import io

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend is chosen first)

import balance_figures as bf  # noqa: E402

plt.rcParams.update({"font.size": 9, "axes.titlesize": 10, "legend.fontsize": 8, "svg.fonttype": "none"})
UPGRADE_MARKERS = {"addStartUnit": ("^", "tab:red"), "addOpenSlot": ("s", "tab:purple"), "addMoney": ("D", "tab:green")}
SWEEP_FIGURES = ["first_run_waves", "first_purchase_s", "longest_wait_s.first_5_min", "waves_per_run",
                 "highest_wave", "coins_earned"]
CASE_COLOURS = {"idle": "tab:grey", "builder": "tab:blue", "spender": "tab:orange", "upgraded": "tab:green"}


# ---- Formatting ------------------------------------------------------------------------------------

def fmt(v, sign=False) -> str:
    if v is None:
        return "–"
    if isinstance(v, bool):
        return "yes" if v else "no"
    if isinstance(v, list):
        return ", ".join(fmt(x) for x in v)
    if isinstance(v, float):
        a = abs(v)
        text = f"{v:+.0f}" if a >= 100 else f"{v:+.1f}" if a >= 10 else f"{v:+.2f}"
        return text if sign else text.lstrip("+")
    return (f"{v:+}" if sign else str(v)) if isinstance(v, int) else str(v)


def esc(v) -> str:
    return html.escape(str(v))


def shown(summary) -> list:
    """The content entries in the page's order (the base first), each with its colour: base blue and
    variant orange, a sweep's values along a scale."""
    entries = summary["contents"]
    if "sweep" in summary:
        cmap = plt.get_cmap("viridis")
        return [(e, cmap(i / max(1, len(entries) - 1) * 0.9)) for i, e in enumerate(entries)]
    if "base" in summary:
        return [(e, {"base": "tab:blue", "variant": "tab:orange"}[e["role"]])
                for e in sorted(entries, key=lambda e: e["role"] != "base")]
    return [(entries[0], "tab:blue")]


# ---- The verdict -----------------------------------------------------------------------------------

def margin_text(m) -> str:
    if m["low"] is None:
        return f"{esc(m['of'])}: {fmt(m['margin'], True)} (one seed: noise not told)"
    cls = "real" if m["real"] else "noise"
    return (f"{esc(m['of'])}: {fmt(m['margin'], True)} [{fmt(m['low'], True)}, {fmt(m['high'], True)}] "
            f"<span class={cls}>{esc(m['verdict'])}</span>")


def checks_table(summary) -> str:
    entries = [e for e, _ in shown(summary)]
    head = "".join(f"<th>{esc(e['label'])}</th>" for e in entries)
    rows = []
    for k, (what, *_) in enumerate(entries[0]["checks"]):
        cells = []
        for e in entries:
            _, ok, why, margins = e["checks"][k]
            noisy = any(m["real"] is False for m in margins or [])
            word = ("yes" if ok else "NO") + (", within noise" if noisy else "")
            notes = "".join(f"<br><small>{margin_text(m)}</small>" for m in margins or [])
            cells.append(f"<td class={'pass' if ok else 'fail'}><b>{esc(word)}</b><br><small>{esc(why)}</small>{notes}</td>")
        rows.append(f"<tr><th>{esc(what)}</th>{''.join(cells)}</tr>")
    return f"<table class=checks><tr><th>check</th>{head}</tr>{''.join(rows)}</table>"


def delta_cell(d) -> str:
    return (f"<b>{fmt(d['delta'], True)}</b> <small>[{fmt(d['low'], True)}, {fmt(d['high'], True)}]<br>"
            f"{fmt(d['base'])} → {fmt(d['variant'])}</small>")


def deltas_section(summary) -> str:
    """The figures with a real difference for some player, one column per player; then, folded, every
    figure with its difference and interval."""
    delta, cases = summary["delta"], [c for c, _, _ in bf.CASES]
    head = "<tr><th>figure</th>" + "".join(f"<th>{esc(c)}</th>" for c in cases) + "</tr>"
    real, every = [], []
    for name, label, _ in bf.SCALARS:
        ds = [delta[c].get(name) for c in cases]
        if all(d is None for d in ds):
            continue
        every.append(f"<tr><td>{esc(label)}</td>" + "".join(
            f"<td>{delta_cell(d)} <span class={'real' if d['real'] else 'noise'}>{esc(d['verdict'])}</span></td>"
            if d else "<td></td>" for d in ds) + "</tr>")
        if any(d and d["real"] for d in ds):
            real.append(f"<tr><td>{esc(label)}</td>" + "".join(
                f"<td class=real>{delta_cell(d)}</td>" if d and d["real"]
                else f"<td><small class=noise>{fmt(d['delta'], True)} within noise</small></td>" if d
                else "<td></td>" for d in ds) + "</tr>")
    count = sum(1 for c in cases for d in delta[c].values() if d["real"])
    table = f"<table>{head}{''.join(real)}</table>" if real else "<p>None: every difference is within noise.</p>"
    return (f"<h3>Differences that are real ({count})</h3><p>variant − base [95 % interval], and base → variant, "
            f"for every figure that moved for real for some player.</p>{table}"
            f"<details><summary>Every figure, within noise or not</summary><table>{head}{''.join(every)}"
            f"</table></details>")


def sweep_section(summary) -> str:
    sweep = summary["sweep"]
    head = "".join(f"<th>{esc(v)}</th>" for v in sweep["values"])
    rows = []
    for case, _, _ in bf.CASES:
        for name in SWEEP_FIGURES:
            points = sweep["figures"][case][name]
            cells = "".join(f"<td>{fmt(p['mean'])}<br><small>[{fmt(p['low'])}, {fmt(p['high'])}]</small></td>"
                            for p in points)
            rows.append(f"<tr><td>{esc(case)}</td><td>{esc(bf.LABELS[name])}</td>{cells}</tr>")
    return (f"<h3>Against the swept value</h3>{sweep_plot(summary)}<details><summary>The same as numbers: the mean "
            f"over the seeds, with its 95 % interval</summary><table><tr><th>player</th><th>figure</th>{head}</tr>"
            f"{''.join(rows)}</table></details>")


def intro(summary) -> str:
    seeds = summary["seeds"]
    played = f"Seeds {seeds[0]} to {seeds[-1]} ({len(seeds)}), {summary['seconds']:g} s each."
    if "base" in summary:
        what = (f"<p class=compare><b>Base</b> (<code>--against</code>): <code>{esc(summary['base'])}</code><br>"
                f"<b>Variant</b> (<code>--content</code>): <code>{esc(summary['variant'])}</code><br>"
                f"Every difference is variant − base, paired seed by seed, with its 95 % interval over the seeds "
                f"(Student's t); it is <span class=real>real</span> when the interval leaves out 0, else "
                f"<span class=noise>within noise</span>.</p>")
    elif "sweep" in summary:
        sweep = summary["sweep"]
        what = (f"<p class=compare><b>Sweep</b> of <code>{esc(sweep['file'])}: {esc(sweep['path'])}</code> over "
                f"{esc(', '.join(sweep['values']))} (xF multiplies the shipped value, a number sets it), on "
                f"<code>{esc(sweep['content'])}</code>, every value on the same seeds.</p>")
    else:
        what = f"<p class=compare>Content: <code>{esc(summary['contents'][0]['content'])}</code></p>"
    return f"{what}<p>{played} " + (
        "Players: <b>idle</b> closes popups and takes cards; <b>builder</b> also spends its coins on heroes, "
        "merges and slots; <b>spender</b> also buys a lasting upgrade on every start offer its diamonds pay "
        "for; <b>upgraded</b> is the builder on a record with every lasting upgrade at its top level. "
        "Checks that compare two players give the margin by which the better one clears the bar, seed by "
        "seed; <span class=noise>within noise</span> when its interval holds 0. The numbers are in "
        "<a href=\"summary.json\">summary.json</a>.</p>")


# ---- The figures table -----------------------------------------------------------------------------

FIGURE_ROWS = [
    ("first run, waves (per seed)", lambda f: f["first_run_waves"]),
    ("first session (to the first loss), s", lambda f: f["first_session_s"]),
    ("first purchase, s", lambda f: f["first_purchase_s"]),
    ("longest wait with nothing to buy (first 5 min / all), s",
     lambda f: f"{fmt(f['longest_wait_s']['first_5_min'])} / {fmt(f['longest_wait_s']['all'])}"),
    ("purchases per minute", lambda f: f["purchases_per_min"]),
    ("coins per minute from pickups / wave bonus / cards",
     lambda f: " / ".join(fmt(f["sources"][k]) for k in ("pickups", "wave_bonus", "cards"))),
    ("coins per minute on heroes / merges / slots / skins",
     lambda f: " / ".join(fmt(f["sinks"][k]) for k in ("heroes", "merges", "slots", "skins"))),
    ("diamonds per minute earned / spent",
     lambda f: f"{fmt(f['diamonds']['earned_per_min'])} / {fmt(f['diamonds']['spent_per_min'])}"),
    ("waves per lost run", lambda f: f["waves_per_run"]),
    (f"waves per lost run after the first {bf.FIRST_FEW_RUNS}", lambda f: f["waves_per_run_after_first_few"]),
    ("replays past their first full-strength wave", lambda f: f["replays_past_first_full_wave"]),
    ("highest wave", lambda f: f["highest_wave"]),
    ("highest wave by 600 / 1200 / 1800 s", lambda f: " / ".join(fmt(v) for v in f["highest_by"].values())),
    ("most common ending wave (share)",
     lambda f: f"{fmt(f['most_common_ending_wave']['wave'])} ({fmt(f['most_common_ending_wave']['share'])})"),
    ("losses", lambda f: f["losses"]),
    ("coins earned", lambda f: f["coins_earned"]),
    ("error lines", lambda f: f["errors"]),
]


def figures_table(summary) -> str:
    entries = [e for e, _ in shown(summary)]
    span = len(entries)
    top = "".join(f"<th colspan={span} class=case>{esc(case)}</th>" for case, _, _ in bf.CASES)
    sub = "".join(f"<th>{esc(e['label'])}</th>" for _ in bf.CASES for e in entries) if span > 1 else ""
    rows = []
    for label, get in FIGURE_ROWS:
        cells = "".join(f"<td>{esc(fmt(get(e['cases'][case]['figures'])))}</td>" for case, _, _ in bf.CASES
                        for e in entries)
        rows.append(f"<tr><th>{esc(label)}</th>{cells}</tr>")
    sub_row = f"<tr><th></th>{sub}</tr>" if sub else ""
    return f"<table class=figures><tr><th>means over the seeds</th>{top}</tr>{sub_row}{''.join(rows)}</table>"


# ---- Plots -----------------------------------------------------------------------------------------

def svg(fig) -> str:
    buffer = io.StringIO()
    fig.savefig(buffer, format="svg", bbox_inches="tight", dpi=150)  # the rasterized marks
    plt.close(fig)
    text = buffer.getvalue()
    return text[text.index("<svg"):]


def panels(summary, title, draw, height=3.0, legend=True):
    """A 2 x 2 grid, one panel per kind of player, every content entry drawn in its colour."""
    fig, axes = plt.subplots(2, 2, figsize=(11, 2 * height + 0.6), squeeze=False)
    for k, (case, _, _) in enumerate(bf.CASES):
        ax = axes[k // 2][k % 2]
        for entry, colour in shown(summary):
            draw(ax, entry["cases"][case]["seeds"], colour, entry["label"])
        ax.set_title(case)
        ax.grid(alpha=0.3)
    fig.suptitle(title)
    if legend and len(summary["contents"]) > 1:
        handles, labels = axes[0][0].get_legend_handles_labels()
        fig.legend(handles, labels, loc="upper right", ncol=len(labels), frameon=False)
    fig.tight_layout()
    return svg(fig)


def draw_waves_per_run(ax, seeds, colour, label):
    by_run = {}
    for k, s in enumerate(seeds.values()):
        for run, waves in enumerate(s["waves_per_run"], start=1):
            by_run.setdefault(run, []).append(waves)
            ax.scatter([run + (k - len(seeds) / 2) * 0.03], [waves], s=8, color=colour, alpha=0.4, lw=0,
                       rasterized=True)
    runs = sorted(by_run)
    ax.plot(runs, [bf.mean(by_run[r]) for r in runs], color=colour, lw=2, label=label)
    ax.set_xlabel("run (a loss ends each)")
    ax.set_ylabel("waves played")


def highest_at(waves, t):
    return max((w[0] for w in waves if w[2] <= t), default=0)


def draw_highest(ax, seeds, colour, label):
    end = max(s["simulated_seconds"] for s in seeds.values())
    times = [end * i / 100 for i in range(101)]
    curves = [[highest_at(s["waves"], t) for t in times] for s in seeds.values()]
    ax.fill_between(times, [min(c) for c in zip(*curves)], [max(c) for c in zip(*curves)], color=colour, alpha=0.15,
                    lw=0)
    ax.plot(times, [sum(c) / len(c) for c in zip(*curves)], color=colour, lw=2, label=label)
    ax.set_xlabel("seconds (line: mean over the seeds; band: lowest to highest)")
    ax.set_ylabel("highest wave so far")


def draw_funnel(ax, seeds, colour, label):
    rows = bf.funnel(list(seeds.values()))
    ax.plot([r[0] for r in rows], [r[1] for r in rows], color=colour, lw=1.5, marker="o", ms=2.5, label=label)
    ax.set_ylim(0, 1.05)
    ax.set_xlabel("wave")
    ax.set_ylabel("share of the runs toward it that got there")


def draw_difficulty(ax, seeds, colour, label):
    rows = [r for r in bf.difficulty(list(seeds.values())) if r[3]]
    ax.plot([r[0] for r in rows], [r[3] for r in rows], color=colour, lw=1.5, label=label)
    ax.set_yscale("log")
    ax.set_xlabel("wave")
    ax.set_ylabel("enemy health / heroes' damage per s\n(seconds of the whole line-up's fire)")


def draw_coins(ax, seeds, colour, label):
    series = [s["coins"] for s in seeds.values()]
    n = min(len(c) for c in series)
    t = [series[0][i][0] for i in range(n)]
    ax.plot(t, [sum(c[i][1] for c in series) / len(series) for i in range(n)], color=colour, lw=1.5, label=label)
    ax.plot(t, [sum(c[i][2] for c in series) / len(series) for i in range(n)], color=colour, lw=1.5, ls="--")
    ax.set_xlabel("seconds (solid: earned, dashed: spent; mean over the seeds)")
    ax.set_ylabel("coins so far")


def draw_seconds_per_wave(ax, seeds, colour, label):
    points = [(w[0], w[3]) for s in seeds.values() for w in s["waves"]]
    ax.scatter([p[0] for p in points], [p[1] for p in points], s=5, color=colour, alpha=0.35, lw=0, label=label,
               rasterized=True)
    ax.set_xlabel("wave")
    ax.set_ylabel("seconds until the next wave")


def draw_waits(ax, seeds, colour, label):
    points = [(start, seconds) for s in seeds.values() for start, seconds in s["waits"] if seconds >= 1]
    ax.scatter([p[0] for p in points], [p[1] for p in points], s=6, color=colour, alpha=0.4, lw=0, label=label,
               rasterized=True)
    ax.axvline(bf.FIRST_MINUTES, color="grey", lw=0.8, ls=":")
    ax.set_xlabel("seconds, when the stretch began (dotted: the first 5 minutes end)")
    ax.set_ylabel("seconds with nothing to buy")


def timeline(summary) -> str:
    """Per kind of player, a row per seed (and entry): the cards taken, the lasting upgrades bought and
    the new runs, as marks without text."""
    entries = shown(summary)
    rows = len(summary["seeds"]) * len(entries)
    fig, axes = plt.subplots(2, 2, figsize=(11, 2 * (0.9 + 0.2 * rows) + 1.0), squeeze=False, sharex=True)
    for k, (case, _, _) in enumerate(bf.CASES):
        ax = axes[k // 2][k % 2]
        ticks, names = [], []
        for ei, (entry, colour) in enumerate(entries):
            for si, (seed, s) in enumerate(entry["cases"][case]["seeds"].items()):
                y = si * len(entries) + ei
                ticks.append(y)
                names.append(f"seed {seed}" + (f" {entry['label']}" if len(entries) > 1 else ""))
                ax.scatter([c[0] for c in s["cards"]], [y] * len(s["cards"]), s=14, marker="|", color=colour,
                           lw=0.8, rasterized=True)
                for t, upgrade, _ in s["upgrades"]:
                    marker, c = UPGRADE_MARKERS.get(upgrade, ("o", "grey"))
                    ax.scatter([t], [y], s=18, marker=marker, color=c, zorder=3)
                starts = {}
                for wave, run, start, *_ in s["waves"]:
                    starts.setdefault(run, start)
                ax.scatter([t for run, t in starts.items() if run > 0], [y] * max(0, len(starts) - 1), s=16,
                           marker="v", color="black", zorder=3)
        ax.set_yticks(ticks, names, fontsize=7)
        ax.set_ylim(-0.8, rows - 0.2)
        ax.invert_yaxis()
        ax.set_title(case)
        ax.set_xlabel("seconds")
        ax.grid(alpha=0.3, axis="x")
    legend = [plt.Line2D([], [], color="grey", marker="|", ls="", label="a card taken"),
              plt.Line2D([], [], color="black", marker="v", ls="", label="a new run")]
    legend += [plt.Line2D([], [], color=c, marker=m, ls="", label=f"upgrade {u}") for u, (m, c) in UPGRADE_MARKERS.items()]
    fig.legend(handles=legend, loc="lower center", ncol=5, frameon=False)
    fig.suptitle("Cards taken, lasting upgrades bought and new runs")
    fig.tight_layout(rect=(0, 0.04, 1, 1))
    return svg(fig)


def balance_plot(summary) -> str:
    fig, ax = plt.subplots(figsize=(11, 3.4))
    for entry, colour in shown(summary):
        table = [(w, f) for w, f in entry["balance_table"] if f is not None]
        ax.step([w for w, _ in table], [f for _, f in table], where="mid", color=colour, label=f"{entry['label']}: table")
        points = [(w[0], w[6]) for c in entry["cases"].values() for s in c["seeds"].values() for w in s["waves"]
                  if w[6] > 0]
        ax.scatter([p[0] for p in points], [p[1] for p in points], s=5, alpha=0.4, color=colour, lw=0,
                   label=f"{entry['label']}: ratio applied", rasterized=True)
        if any(f > 0 for _, f in table):
            ax.set_yscale("log")
    ax.set_xlabel("wave")
    ax.set_ylabel("factor / balance ratio r")
    ax.grid(alpha=0.3)
    ax.legend(ncol=2)
    ax.set_title("The balance factor per wave, and the ratio each balanced wave was strengthened by")
    fig.tight_layout()
    return svg(fig)


def sweep_plot(summary) -> str:
    """Each figure against the swept value, a column per kind of player: a thin line per seed (a cliff
    shows as seeds that drop), and the mean with its 95 % interval."""
    sweep = summary["sweep"]
    kinds = {v[0] == "x" for v in sweep["values"]}
    # Numbers along the axis when the values are all factors or all numbers, else their places.
    x = [float(v.lstrip("x")) for v in sweep["values"]] if len(kinds) == 1 else list(range(len(sweep["values"])))
    fig, axes = plt.subplots(len(SWEEP_FIGURES), len(bf.CASES), figsize=(11, 1.75 * len(SWEEP_FIGURES) + 0.6),
                             squeeze=False, sharex=True)
    for row, name in enumerate(SWEEP_FIGURES):
        for col, (case, _, _) in enumerate(bf.CASES):
            ax = axes[row][col]
            points = sweep["figures"][case][name]
            for per_seed in zip(*(p["per_seed"] for p in points)):
                ax.plot(x, [v if v is not None else float("nan") for v in per_seed], color="grey", lw=0.7,
                        alpha=0.6, marker=".", ms=3)
            if any(p["low"] is not None for p in points):
                ax.fill_between(x, [p["low"] if p["low"] is not None else float("nan") for p in points],
                                [p["high"] if p["high"] is not None else float("nan") for p in points],
                                color=CASE_COLOURS[case], alpha=0.2, lw=0)
            ax.plot(x, [p["mean"] if p["mean"] is not None else float("nan") for p in points],
                    color=CASE_COLOURS[case], lw=2)
            ax.grid(alpha=0.3)
            ax.set_title(f"{case}: {bf.LABELS[name]}", fontsize=7.5)
            ax.set_xticks(x, [v.lstrip("x") for v in sweep["values"]] if len(kinds) == 1 else sweep["values"],
                          fontsize=7.5)
            if all(p["mean"] is None for p in points):
                ax.text(0.5, 0.5, "none", transform=ax.transAxes, ha="center", va="center", color="grey")
                ax.set_yticks([])
    for ax in axes[-1]:
        ax.set_xlabel("factor" if kinds == {True} else "value")
    fig.suptitle(f"Against {sweep['file']}: {sweep['path']} (grey: each seed; colour: the mean and its 95 % interval)")
    fig.tight_layout()
    return svg(fig)


# ---- The page --------------------------------------------------------------------------------------

STYLE = """
body { font: 14px/1.4 sans-serif; margin: 24px auto; max-width: 1200px; color: #222; padding: 0 12px; }
table { border-collapse: collapse; margin: 6px 0 18px; }
td, th { border: 1px solid #ccc; padding: 3px 7px; text-align: left; vertical-align: top; }
th { background: #f6f6f6; font-weight: 600; }
table.checks td { min-width: 150px; } table.checks th:first-child { min-width: 220px; }
td.pass b { color: #070; } td.fail b { color: #b00; }
.real { color: #b00; font-weight: 600; } .noise { color: #a60; }
p.compare { background: #eef4fb; border-left: 4px solid #4a7ab5; padding: 8px 12px; }
th.case { text-align: center; }
small { color: #555; }
svg { max-width: 100%; height: auto; display: block; margin-bottom: 18px; }
details summary { cursor: pointer; margin: 6px 0; }
"""


def write_page(summary, out):
    plots = [
        ("Waves per run", panels(summary, "Waves played in each run (dots: seeds; line: mean)", draw_waves_per_run)),
        ("Highest wave over time", panels(summary, "Highest wave reached so far", draw_highest)),
        ("How far runs get", panels(summary, "The funnel: the share of runs that reach each wave", draw_funnel)),
        ("Difficulty against power",
         panels(summary, "What each wave's enemies take of the line-up's fire when it starts", draw_difficulty)),
        ("Coins over time", panels(summary, "Coins earned and spent so far", draw_coins)),
        ("Waiting with nothing to buy",
         panels(summary, "Each stretch of 1 s or more in which no build button could be used", draw_waits)),
        ("Seconds per wave", panels(summary, "Seconds from the start of each wave to the next or the loss",
                                    draw_seconds_per_wave)),
        ("Balance factor per wave", balance_plot(summary)),
        ("Cards and upgrades", timeline(summary)),
    ]
    verdict = checks_table(summary)
    if "delta" in summary:
        verdict += deltas_section(summary)
    if "sweep" in summary:
        verdict += sweep_section(summary)
    why = figures_table(summary)
    if len(summary["contents"]) > 2:  # too wide to read first: a sweep's values are compared above
        why = f"<details><summary>Every figure for every value</summary>{why}</details>"
    page = f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Keelguard balance report</title>
<style>{STYLE}</style></head><body>
<h1>Keelguard balance report</h1>
{intro(summary)}
<h2>Verdict</h2>
<h3>Checks</h3>{verdict}
<h2>Why: the figures a designer reads first</h2>{why}
{''.join(f'<h2>{esc(title)}</h2>{plot}' for title, plot in plots)}
</body></html>
"""
    (out / "index.html").write_text(page)
