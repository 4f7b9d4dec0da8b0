"""The balance report's numbers: what each seed's run shows, what the seeds of one kind of player add
up to, how sure a difference is (a paired 95 % interval over the seeds), and the curve's checks.

It reads the runner's report lines (see docs/runner.md) and writes plain values; scripts/balance.py runs
the games and scripts/balance_page.py draws the page.

Sections: small helpers; intervals; one seed; one kind of player over its seeds; figures paired by
seed; checks.
"""

import collections
import math
import statistics

from scipy import stats

# The kinds of player: a bot profile, and whether the record starts with every lasting upgrade at its
# top level (the planted record) instead of fresh.
CASES = [
    ("idle", "idle", False),
    ("builder", "builder", False),
    ("spender", "spender", False),
    ("upgraded", "builder", True),
]
FIRST_FEW_RUNS = 3  # "after the first few runs": the spender's upgrades need some losses to pay for
FIRST_MINUTES = 300  # a new player's first five minutes
SOURCES = ["pickups", "wave_bonus", "cards", "other"]
SINKS = ["heroes", "merges", "slots", "skins", "other"]


# ---- Small helpers ---------------------------------------------------------------------------------

def mean(values):
    values = [v for v in values if v is not None]
    return round(statistics.fmean(values), 2) if values else None


def share(part, whole):
    return round(part / whole, 3) if whole else None


def per_minute(amount, seconds):
    return round(amount * 60 / seconds, 2) if seconds else None


# ---- Intervals -------------------------------------------------------------------------------------

def interval(values):
    """The mean of `values` (None ones left out) and its 95 % interval (Student's t over them)."""
    values = [v for v in values if v is not None]
    n = len(values)
    if n == 0:
        return {"mean": None, "low": None, "high": None, "seeds": 0}
    m = statistics.fmean(values)
    if n < 2:
        return {"mean": round(m, 3), "low": None, "high": None, "seeds": n}
    half = float(stats.t.ppf(0.975, n - 1)) * statistics.stdev(values) / math.sqrt(n)
    return {"mean": round(m, 3), "low": round(m - half, 3), "high": round(m + half, 3), "seeds": n}


def is_real(iv):
    """A difference is real when its interval leaves out 0; with one seed it cannot be told."""
    if iv["low"] is None:
        return None
    return iv["low"] > 0 or iv["high"] < 0


def verdict(real):
    return {True: "real", False: "within noise", None: "too few seeds"}[real]


def paired(base, variant):
    """The difference variant − base of one figure, seed by seed (seeds where either is None are left
    out), with its interval and its word."""
    pairs = [(b, v) for b, v in zip(base, variant) if b is not None and v is not None]
    iv = interval([v - b for b, v in pairs])
    real = is_real(iv)
    return {"base": mean(b for b, _ in pairs), "variant": mean(v for _, v in pairs), "delta": iv["mean"],
            "low": iv["low"], "high": iv["high"], "seeds": iv["seeds"], "real": real, "verdict": verdict(real)}


# ---- One seed --------------------------------------------------------------------------------------

def longest_wait(waits, until=None):
    """The longest stretch with nothing to buy, cut off at `until` seconds when given."""
    longest = 0.0
    for start, seconds in waits:
        end = start + seconds if until is None else min(start + seconds, until)
        longest = max(longest, end - start)
    return round(longest, 2)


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
    seconds = report["simulated_seconds"]
    purchases = report["purchases"]
    return {
        "waves_per_run": [r["waves"] for r in runs],
        "reached_per_run": [r["reached"] for r in runs],
        "first_per_run": [r["first"] for r in runs],
        "lost_per_run": [r["lost"] for r in runs],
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
        "simulated_seconds": round(seconds, 2),
        # The first session: from the first frame to the first loss (to the end, when there was none).
        "first_session_s": round(runs[0]["start"] + runs[0]["seconds"], 2) if runs else None,
        "first_purchase_s": purchases[0]["t"] if purchases else None,
        "longest_wait_s": {"first_5_min": longest_wait(report["waits"], FIRST_MINUTES),
                           "all": longest_wait(report["waits"])},
        "purchases_per_min": per_minute(len(purchases), seconds),
        "sources": {k: per_minute(report["coin_sources"][k], seconds) for k in SOURCES},
        "sinks": {k: per_minute(report["coin_sinks"][k], seconds) for k in SINKS},
        "diamonds": {"earned_per_min": per_minute(report["diamonds_earned"], seconds),
                     "spent_per_min": per_minute(report["diamonds_spent"], seconds)},
    }


# ---- One kind of player over its seeds ---------------------------------------------------------------

def funnel(seeds: list) -> list:
    """[wave, share, runs]: of the runs that played toward a wave (they started at or before it, and
    lost or got there), the share that got there. The run still open at the end counts only for the
    waves it reached."""
    runs = [(first, reached, lost) for s in seeds
            for first, reached, lost in zip(s["first_per_run"], s["reached_per_run"], s["lost_per_run"])
            if reached > 0]
    top = max((reached for _, reached, _ in runs), default=0)
    rows = []
    for wave in range(1, top + 1):
        toward = [reached >= wave for first, reached, lost in runs if first <= wave and (lost or reached >= wave)]
        if toward:
            rows.append([wave, share(sum(toward), len(toward)), len(toward)])
    return rows


def difficulty(seeds: list) -> list:
    """[wave, health, dps, seconds]: per wave number, over every time it was played at full strength
    (the thinned waves after a loss are left out), the mean of its enemies' health, the heroes' damage
    per second against it, and the seconds of their fire it takes."""
    by_wave = collections.defaultdict(list)
    for s in seeds:
        for w in s["waves"]:
            if w[7] < 0:
                by_wave[w[0]].append((w[8], w[9]))
    return [[wave, mean(h for h, _ in met), mean(d for _, d in met), mean(h / d for h, d in met if d > 0)]
            for wave, met in sorted(by_wave.items())]


def case_figures(seeds: list) -> dict:
    """What the seeds of one case add up to: the curve's measures and the ones that say why."""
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
        "first_purchase_s": mean(s["first_purchase_s"] for s in seeds),
        "longest_wait_s": {k: mean(s["longest_wait_s"][k] for s in seeds) for k in ("first_5_min", "all")},
        "first_session_s": mean(s["first_session_s"] for s in seeds),
        "purchases_per_min": mean(s["purchases_per_min"] for s in seeds),
        "sources": {k: mean(s["sources"][k] for s in seeds) for k in SOURCES},
        "sinks": {k: mean(s["sinks"][k] for s in seeds) for k in SINKS},
        "diamonds": {k: mean(s["diamonds"][k] for s in seeds) for k in ("earned_per_min", "spent_per_min")}
        | {"earned": mean(s["diamonds_earned"] for s in seeds), "spent": mean(s["diamonds_spent"] for s in seeds)},
        "funnel": funnel(seeds),
        "difficulty": difficulty(seeds),
    }


# ---- Figures paired by seed --------------------------------------------------------------------------

# The figures that each seed has one value of: what --against compares and --sweep plots. Name, label,
# and the value from a seed's figures.
SCALARS = [
    ("first_run_waves", "first run, waves", lambda s: s["first_run_waves"]),
    ("first_session_s", "first session (to the first loss), s", lambda s: s["first_session_s"]),
    ("first_purchase_s", "first purchase, s", lambda s: s["first_purchase_s"]),
    ("longest_wait_s.first_5_min", "longest wait in the first 5 min, s",
     lambda s: s["longest_wait_s"]["first_5_min"]),
    ("longest_wait_s.all", "longest wait, s", lambda s: s["longest_wait_s"]["all"]),
    ("purchases_per_min", "purchases per minute", lambda s: s["purchases_per_min"]),
    ("waves_per_run", "waves per lost run", lambda s: s["mean_waves_per_lost_run"]),
    ("waves_per_run_after_first_few", f"waves per lost run after the first {FIRST_FEW_RUNS}",
     lambda s: s["mean_waves_per_run_later"]),
    ("highest_wave", "highest wave", lambda s: s["waves_reached"]),
    *[(f"highest_by.{m}", f"highest wave by {m} s", lambda s, m=m: s["highest_by"].get(m, 0))
      for m in ("600", "1200", "1800")],
    ("losses", "losses", lambda s: s["losses"]),
    ("coins_earned", "coins earned", lambda s: s["coins_earned"]),
    *[(f"sources.{k}", f"coins from {k.replace('_', ' ')} per minute", lambda s, k=k: s["sources"][k])
      for k in SOURCES],
    *[(f"sinks.{k}", f"coins on {k} per minute", lambda s, k=k: s["sinks"][k]) for k in SINKS],
    ("diamonds.earned_per_min", "diamonds earned per minute", lambda s: s["diamonds"]["earned_per_min"]),
    ("diamonds.spent_per_min", "diamonds spent per minute", lambda s: s["diamonds"]["spent_per_min"]),
]
LABELS = {name: label for name, label, _ in SCALARS}


def values(case_entry: dict, get) -> list:
    return [get(s) for s in case_entry["seeds"].values()]


def deltas(base: dict, variant: dict) -> dict:
    """Per case and figure, variant − base paired by seed. Figures that are 0 on both sides are left out."""
    out = {}
    for case, _, _ in CASES:
        out[case] = {}
        for name, _, get in SCALARS:
            b, v = values(base["cases"][case], get), values(variant["cases"][case], get)
            if all(x in (0, None) for x in b + v):
                continue
            out[case][name] = paired(b, v)
    return out


def sweep_figures(entries: list) -> dict:
    """Per case and figure, for each swept value in turn, the mean over the seeds and its interval."""
    return {case: {name: [{"value": e["sweep_value"], **interval(values(e["cases"][case], get)),
                           "per_seed": values(e["cases"][case], get)} for e in entries]
                   for name, _, get in SCALARS}
            for case, _, _ in CASES}


# ---- Checks ----------------------------------------------------------------------------------------

def margin(of: str, per_seed: list) -> dict:
    """How far a comparison of two players clears its bar, seed by seed, and whether that is more than
    noise: the interval of the per-seed margins leaves out 0."""
    iv = interval(per_seed)
    real = is_real(iv)
    return {"of": of, "margin": iv["mean"], "low": iv["low"], "high": iv["high"], "real": real,
            "verdict": verdict(real)}


def checks(cases: dict, robustness: dict) -> list:
    """The curve a player should meet, as [what, pass, the numbers behind it, margins]: margins (for
    checks that compare two players) say whether the difference that decides the check is real."""
    f = {name: c["figures"] for name, c in cases.items()}
    b, i, s, u = f["builder"], f["idle"], f["spender"], f["upgraded"]

    def ratio(x, y):
        return round(x / y, 2) if x is not None and y else None

    def seeds(case, key):
        return [sd[key] for sd in cases[case]["seeds"].values()]

    def linear(x, y, k):  # per seed x - k * y
        return [None if a is None or c is None else a - k * c for a, c in zip(x, y)]

    ends = [c["most_common_ending_wave"]["share"] or 0 for name, c in f.items() if name != "idle"]
    climbs = all(c["highest_by"]["600"] < c["highest_by"]["1200"] < c["highest_by"]["1800"]
                 for name, c in f.items() if name != "idle")
    later = "mean_waves_per_run_later"
    return [
        ["a new player's first run lasts 6 to 15 waves", all(6 <= w <= 15 for w in b["first_run_waves"]),
         f"builder: {b['first_run_waves']}", None],
        ["a new player's first run still lasts 6 to 15 waves with every enemy's health x0.9 and x1.1",
         all(6 <= w <= 15 for waves in robustness.values() for w in waves),
         ", ".join(f"{label}: {waves}" for label, waves in robustness.items()), None],
        ["at least a third of the replays play past the first full-strength wave",
         all((c["replays_past_first_full_wave"] or 0) >= 1 / 3 for n, c in f.items() if n != "idle"),
         ", ".join(f"{n} {c['replays_past_first_full_wave']}" for n, c in f.items()), None],
        ["the upgraded record plays at least 1.15 x the waves per run of a fresh one",
         (ratio(u["waves_per_run"], b["waves_per_run"]) or 0) >= 1.15,
         f"{u['waves_per_run']} / {b['waves_per_run']} = {ratio(u['waves_per_run'], b['waves_per_run'])}",
         [margin("upgraded - 1.15 x builder, waves per run",
                 linear(seeds("upgraded", "mean_waves_per_lost_run"), seeds("builder", "mean_waves_per_lost_run"),
                        1.15))]],
        ["the builder beats the idle player by a wide margin (1.5 x the highest wave)",
         (ratio(b["highest_wave"], i["highest_wave"]) or 0) >= 1.5,
         f"highest wave {b['highest_wave']} / {i['highest_wave']} = {ratio(b['highest_wave'], i['highest_wave'])}",
         [margin("builder - 1.5 x idle, highest wave",
                 linear(seeds("builder", "waves_reached"), seeds("idle", "waves_reached"), 1.5))]],
        ["the spender does at least as well as the builder after the first few runs",
         (s["waves_per_run_after_first_few"] or 0) >= (b["waves_per_run_after_first_few"] or 0)
         and s["highest_wave"] >= b["highest_wave"],
         f"waves per run {s['waves_per_run_after_first_few']} vs {b['waves_per_run_after_first_few']}, "
         f"highest wave {s['highest_wave']} vs {b['highest_wave']}",
         [margin("spender - builder, waves per run after the first few",
                 linear(seeds("spender", later), seeds("builder", later), 1)),
          margin("spender - builder, highest wave",
                 linear(seeds("spender", "waves_reached"), seeds("builder", "waves_reached"), 1))]],
        ["no single wave ends most runs", all(e <= 0.5 for e in ends),
         "largest share of runs ended at one wave: " + str(max(ends, default=None)), None],
        ["the highest wave keeps climbing (at 600, 1200 and 1800 s)", climbs,
         ", ".join(f"{n} {list(c['highest_by'].values())}" for n, c in f.items()), None],
        ["no error line in any run", all(c["errors"] == 0 for c in f.values()),
         ", ".join(f"{n} {c['errors']}" for n, c in f.items()), None],
    ]
