"""The players' report: reads the events a collector stored (SQLite or PostgreSQL) and writes what real
players did as numbers (summary.json) and plots (index.html): installs and sessions, how far installs
got (the funnel), where runs end, retries, merges, heroes bought, session length and the time to the
first purchase. With --bots, the balance report's bot players are drawn beside them.

Waves are counted as the player sees them: an event's wave_index + 1. Run it through scripts/players.sh.
"""

import argparse
import collections
import html
import io
import json
import re
import sqlite3
import statistics
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend is chosen first)
from matplotlib.ticker import MaxNLocator  # noqa: E402

COLUMNS = "event, params, install, session, seq, utc_ms, game_time, dropped"
PURCHASES = ("buy_unit", "merge")


class Refused(Exception):
    """A database that cannot be read, with a line that says why."""


def parse_args():
    p = argparse.ArgumentParser(prog="scripts/players.sh", description=__doc__.split("\n\n")[0])
    p.add_argument("--db", required=True, help="the collector's SQLite file or postgresql:// URL")
    p.add_argument("--out", required=True, type=Path, help="folder for index.html and summary.json")
    p.add_argument("--bots", type=Path, help="a balance report's folder (its summary.json), drawn beside the players")
    return p.parse_args()


# ---- Reading -------------------------------------------------------------------------------------

def without_password(url: str) -> str:
    url = re.sub(r"^(postgres(?:ql)?://[^:/@?#]*):[^@/?#]*@", r"\1:***@", url)
    return re.sub(r"([?&]password=)[^&#]*", r"\1***", url)


def read_events(db: str) -> list:
    """Every stored event as a dict, in order of install and sequence."""
    query = f"SELECT {COLUMNS} FROM events ORDER BY install, seq"
    if db.startswith(("postgresql://", "postgres://")):
        import psycopg2  # only needed for a server

        try:
            with psycopg2.connect(db, connect_timeout=10) as connection, connection.cursor() as cursor:
                cursor.execute(query)
                rows = cursor.fetchall()
        except psycopg2.Error as e:
            raise Refused(f"cannot read the events of {without_password(db)}: {str(e).strip()}") from None
    else:
        if not Path(db).is_file():
            raise Refused(f"no database at {db}")
        try:
            connection = sqlite3.connect(f"file:{Path(db).resolve()}?mode=ro", uri=True)
            rows = connection.execute(query).fetchall()
            connection.close()
        except sqlite3.Error as e:
            raise Refused(f"cannot read the events of {db}: {e} (is it a collector's database?)") from None
    names = [c.strip() for c in COLUMNS.split(",")]
    events = []
    for row in rows:
        e = dict(zip(names, row))
        e["params"] = json.loads(e["params"])
        events.append(e)
    return events


# ---- Figures -------------------------------------------------------------------------------------

def stats(values) -> dict:
    values = sorted(values)
    if not values:
        return {"count": 0, "mean": None, "median": None, "p90": None, "max": None}
    return {"count": len(values), "mean": round(statistics.fmean(values), 2),
            "median": round(statistics.median(values), 2),
            "p90": round(values[min(len(values) - 1, int(0.9 * len(values)))], 2), "max": round(values[-1], 2)}


def share(part, whole):
    return round(part / whole, 3) if whole else None


def funnel(highest: list) -> list:
    """[wave, installs, share]: of the installs, how many reached each wave."""
    top = max(highest, default=0)
    return [[w, sum(h >= w for h in highest), share(sum(h >= w for h in highest), len(highest))]
            for w in range(1, top + 1)]


def histogram(values) -> list:
    counts = collections.Counter(values)
    total = sum(counts.values())
    return [[v, n, share(n, total)] for v, n in sorted(counts.items())]


def group(events: list) -> tuple:
    """The events by install and by (install, session), each in sequence order."""
    by_install, sessions = collections.defaultdict(list), collections.defaultdict(list)
    for e in events:
        by_install[e["install"]].append(e)
        sessions[(e["install"], e["session"])].append(e)
    return by_install, sessions


def first_purchase_seconds(install_events: list):
    """Seconds on the device's clock from the install's first start to its first hero bought or merge
    after it; None when it has no such pair."""
    start = next((e for e in install_events if e["event"] == "start_game"), None)
    if not start:
        return None
    bought = next((e for e in install_events if e["event"] in PURCHASES and e["seq"] > start["seq"]), None)
    return (bought["utc_ms"] - start["utc_ms"]) / 1000 if bought else None


def session_seconds(session_events: list, key="utc_ms", scale=1000):
    values = [e[key] for e in session_events]
    return (max(values) - min(values)) / scale


def lists(events: list) -> dict:
    """The values behind the histograms, of which summary.json keeps the statistics."""
    by_install, sessions = group(events)
    purchases = [first_purchase_seconds(evs) for evs in by_install.values()]
    return {"session_seconds": [session_seconds(s) for s in sessions.values()],
            "first_purchase_seconds": [t for t in purchases if t is not None]}


def player_figures(events: list) -> dict:
    by_install, sessions = group(events)
    highest, retries = [], []
    for install_events in by_install.values():
        waves = [e["params"]["wave_index"] + 1 for e in install_events if e["event"] == "start_wave"]
        highest.append(max(waves, default=0))
        # The replay count is the install's own total, so events lost on the way do not lower it.
        counts = [e["params"]["count"] for e in install_events if e["event"] == "replay_game"]
        tries = [e["params"]["try"] for e in install_events if e["event"] in ("start_wave", "lose_wave")]
        retries.append(max(counts + tries, default=0))
    bought_per_install = [sum(e["event"] == "buy_unit" for e in evs) for evs in by_install.values()]
    values = lists(events)
    starts = sum(1 for evs in by_install.values() if any(e["event"] == "start_game" for e in evs))

    ends = [e["params"]["wave_index"] + 1 for e in events if e["event"] == "lose_wave"]
    bought = [e["params"]["unit_level"] for e in events if e["event"] == "buy_unit"]
    merges = [e["params"]["unit_level"] for e in events if e["event"] == "merge"]
    return {
        "events": len(events),
        "by_event": dict(sorted(collections.Counter(e["event"] for e in events).items())),
        "installs": len(by_install),
        "sessions": len(sessions),
        "dropped_on_devices": sum(e["dropped"] for e in events),
        "highest_wave": stats(highest),
        "funnel": funnel(highest),
        "run_ends": histogram(ends),
        "retries_per_install": {**stats(retries), "histogram": histogram(retries)},
        "merges_by_level": [[level, n] for level, n, _ in histogram(merges)],
        "heroes_bought": {"total": len(bought), "per_install": share(len(bought), len(by_install)),
                          "by_level": [[level, n] for level, n, _ in histogram(bought)],
                          "per_install_histogram": [[k, n] for k, n, _ in histogram(bought_per_install)]},
        "session_seconds": stats(values["session_seconds"]),
        "session_game_seconds": stats(session_seconds(s, "game_time", 1) for s in sessions.values()),
        "first_purchase_seconds": {**stats(values["first_purchase_seconds"]),
                                   "installs_without": starts - len(values["first_purchase_seconds"])},
    }


def bot_figures(folder: Path) -> tuple:
    """The same figures for each kind of bot player of a balance report, each seed one install, as far
    as its summary.json has them; and lines saying what it lacks."""
    path = folder / "summary.json"
    try:
        summary = json.loads(path.read_text())
    except (OSError, ValueError) as e:
        raise Refused(f"cannot read the balance report {path}: {e}") from None
    notes, bots, lacking = [], {}, set()
    contents = summary.get("contents") or []
    if not contents:
        notes.append(f"{path} has no contents: no bot curves")
    for ci, entry in enumerate(contents):
        for case, data in (entry.get("cases") or {}).items():
            name = case if len(contents) == 1 else f"{case} ({ci + 1})"
            seeds = list((data.get("seeds") or {}).values())
            highest, ends, retries, first_purchase = [], [], [], []
            for s in seeds:
                waves = s.get("waves") or []
                highest.append(max((w[0] for w in waves), default=0))
                if "ending_waves" in s:
                    ends.extend(s["ending_waves"])
                else:  # every run but the last ended in a loss
                    runs = collections.defaultdict(int)
                    for w in waves:
                        runs[w[1]] = max(runs[w[1]], w[0])
                    ends.extend(runs[r] for r in sorted(runs)[:-1])
                retries.append(s.get("losses", max(len({w[1] for w in waves}) - 1, 0)))
                if s.get("first_purchase_s") is not None:
                    first_purchase.append(s["first_purchase_s"])
            bots[name] = {"installs": len(seeds), "highest_wave": stats(highest), "funnel": funnel(highest),
                          "run_ends": histogram(ends), "retries_per_install": stats(retries),
                          "first_purchase_seconds": stats(first_purchase)}
            if seeds and not first_purchase:
                lacking.add("first_purchase_s")
    if lacking:
        notes.append(f"{path} has no {', '.join(sorted(lacking))} for its bots (an older balance report)")
    return {"source": str(path), "seconds": summary.get("seconds"), "cases": bots}, notes


# ---- The page ------------------------------------------------------------------------------------

def svg(fig) -> str:
    buffer = io.StringIO()
    fig.savefig(buffer, format="svg", bbox_inches="tight")
    plt.close(fig)
    text = buffer.getvalue()
    return text[text.index("<svg"):]


def plot(title, xlabel, ylabel, draw, integer_x=True, width=7.5, height=3.4):
    fig, ax = plt.subplots(figsize=(width, height))
    draw(ax)
    ax.set_title(title, fontsize=10)
    ax.set_xlabel(xlabel)
    ax.set_ylabel(ylabel)
    ax.grid(alpha=0.3)
    if integer_x:
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    if ax.get_legend_handles_labels()[0]:
        ax.legend(fontsize=7)
    fig.tight_layout()
    return svg(fig)


def plots(summary) -> list:
    p = summary["players"]
    bots = (summary.get("bots") or {}).get("cases", {})

    def funnel_plot(ax):
        ax.plot([r[0] for r in p["funnel"]], [r[2] for r in p["funnel"]], marker="o", ms=3, lw=2.5, color="black",
                label=f"players ({p['installs']} installs)")
        for name, b in bots.items():
            ax.plot([r[0] for r in b["funnel"]], [r[2] for r in b["funnel"]], ls="--", label=f"bot {name}")
        ax.set_ylim(0, 1.05)

    def ends_plot(ax):
        ax.bar([r[0] for r in p["run_ends"]], [r[2] for r in p["run_ends"]], color="lightgrey", edgecolor="black",
               label=f"players ({sum(r[1] for r in p['run_ends'])} runs)")
        for name, b in bots.items():
            ax.plot([r[0] for r in b["run_ends"]], [r[2] for r in b["run_ends"]], marker=".", ls="--",
                    label=f"bot {name}")

    def bars(rows, color):
        def draw(ax):
            ax.bar([r[0] for r in rows], [r[1] for r in rows], color=color)
        return draw

    def hist(values_key, label):
        def draw(ax):
            values = summary["lists"][values_key]
            if values:
                ax.hist(values, bins=min(30, max(5, len(values) // 2)), color="tab:blue", alpha=0.7, label=label)
        return draw

    return [
        ("How far installs got", plot("Share of installs that reached each wave", "wave", "share of installs",
                                      funnel_plot)),
        ("Where runs end", plot("Share of lost runs that ended at each wave", "wave", "share of lost runs",
                                ends_plot)),
        ("Retries per install", plot("Installs by the number of replays", "replays", "installs",
                                     bars(p["retries_per_install"]["histogram"], "tab:purple"))),
        ("Merges by level", plot("Merges by the level of the hero made", "level made", "merges",
                                 bars(p["merges_by_level"], "tab:green"))),
        ("Heroes bought", plot("Installs by the number of heroes they bought", "heroes bought", "installs",
                               bars(p["heroes_bought"]["per_install_histogram"], "tab:orange"))),
        ("Session length", plot("Sessions by length (device clock, first to last event)", "seconds", "sessions",
                                hist("session_seconds", "sessions"), integer_x=False)),
        ("First purchase", plot("Installs by the time from the first start to the first hero bought or merge",
                                "seconds", "installs", hist("first_purchase_seconds", "installs"), integer_x=False)),
    ]


def figures_table(summary) -> str:
    p = summary["players"]
    bots = (summary.get("bots") or {}).get("cases", {})
    cols = [("players", p)] + [(f"bot {n}", b) for n, b in bots.items()]

    def reached(f, wave):
        row = next((r for r in f["funnel"] if r[0] == wave), None)
        return row[2] if row else 0.0

    def top_end(f):
        if not f["run_ends"]:
            return None
        wave, _, part = max(f["run_ends"], key=lambda r: r[1])
        return f"{wave} ({part})"

    rows = [
        ("installs (bots: seeds)", lambda f: f["installs"]),
        ("highest wave, median", lambda f: f["highest_wave"]["median"]),
        ("highest wave, mean", lambda f: f["highest_wave"]["mean"]),
        *[(f"share that reached wave {w}", lambda f, w=w: reached(f, w)) for w in (5, 10, 20, 40)],
        ("most common wave a run ended at (share)", top_end),
        ("retries per install, mean", lambda f: f["retries_per_install"]["mean"]),
        ("first purchase, median s", lambda f: f["first_purchase_seconds"]["median"]),
    ]
    head = "".join(f"<th>{html.escape(name)}</th>" for name, _ in cols)
    body = "".join(f"<tr><th>{html.escape(label)}</th>" +
                   "".join(f"<td>{html.escape(str(get(f)))}</td>" for _, f in cols) + "</tr>" for label, get in rows)
    return f"<table><tr><th></th>{head}</tr>{body}</table>"


def write_page(summary, out: Path):
    p = summary["players"]
    bots = summary.get("bots")
    notes = "".join(f"<li>{html.escape(n)}</li>" for n in summary.get("notes", []))
    bot_line = (f"Bots: the balance report {html.escape(bots['source'])}, {bots['seconds']} s a seed; each seed counts "
                f"as one install, and its runs are one long session." if bots else "")
    page = f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Keelguard players' report</title>
<style>
body {{ font: 14px sans-serif; margin: 24px; color: #222; }}
table {{ border-collapse: collapse; margin: 8px 0 24px; }}
td, th {{ border: 1px solid #ccc; padding: 3px 8px; text-align: left; vertical-align: top; }}
svg {{ max-width: 100%; height: auto; }}
</style></head><body>
<h1>Keelguard players' report</h1>
<p>{p['events']} events from {p['installs']} installs in {p['sessions']} sessions, read from
{html.escape(summary['database'])}; {p['dropped_on_devices']} more were dropped by full queues on devices.
Waves are numbered as the player sees them. {bot_line}
The numbers are in <a href="summary.json">summary.json</a>.</p>
{f'<ul>{notes}</ul>' if notes else ''}
<h2>Figures</h2>{figures_table(summary)}
{''.join(f'<h2>{html.escape(title)}</h2>{svg_text}' for title, svg_text in plots(summary))}
</body></html>
"""
    (out / "index.html").write_text(page)


def main():
    args = parse_args()
    try:
        events = read_events(args.db)
        bots, notes = bot_figures(args.bots) if args.bots else (None, [])
    except Refused as e:
        print(f"error: {e}", file=sys.stderr)
        return 2
    players = player_figures(events)
    summary = {"database": without_password(args.db), "players": players}
    if bots:
        summary["bots"] = bots
    summary["notes"] = notes
    summary["columns"] = {"funnel": ["wave", "installs", "share"], "run_ends": ["wave", "runs", "share"],
                          "retries_per_install.histogram": ["replays", "installs", "share"],
                          "merges_by_level": ["level", "merges"], "heroes_bought.by_level": ["level", "heroes"],
                          "heroes_bought.per_install_histogram": ["heroes", "installs"]}
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "summary.json").write_text(json.dumps(summary, indent=1))
    summary["lists"] = lists(events)
    write_page(summary, args.out)
    print(f"{players['installs']} installs, {players['sessions']} sessions, {players['events']} events; "
          f"report in {args.out / 'index.html'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
