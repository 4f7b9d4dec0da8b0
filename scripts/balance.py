"""The balance report: plays the built-in player over several seeds for each content folder and each
kind of player, and writes what happened as numbers (summary.json) and as a page (index.html).

Every figure comes from the runner's report line (`keelguard --report`); nothing reads the log.
Run it through scripts/balance.sh, which finds or builds the runner. docs/runner.md describes the
flags and every field of summary.json.

Sections: the command line; content variants (--sweep and the robustness check); running; the summary.
"""

import argparse
import concurrent.futures
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import balance_figures as bf
import balance_page

# The robustness check: every enemy kind's health a tenth lower and higher.
ROBUSTNESS = "battle.json:enemies.*.health=x0.9,x1.1"


# ---- The command line --------------------------------------------------------------------------------

def parse_args():
    p = argparse.ArgumentParser(prog="scripts/balance.sh", description=__doc__.split("\n\n")[0])
    p.add_argument("--out", required=True, type=Path, help="folder for index.html and summary.json")
    p.add_argument("--content", type=Path, default=Path(__file__).resolve().parent.parent / "content",
                   help="the content folder (default: the project's content/)")
    p.add_argument("--against", type=Path,
                   help="the base content folder: each figure of --content is compared with it, seed by seed")
    p.add_argument("--sweep", metavar="FILE:PATH=V1,V2,...",
                   help="play --content with one field set to each value in turn, for example "
                        "battle.json:enemies.*.health=x0.9,x1.0,x1.1 (xF multiplies, a number sets)")
    p.add_argument("--seeds", type=int, default=4, help="how many seeds (default 4)")
    p.add_argument("--first-seed", type=int, default=1,
                   help="the first seed (default 1); 5 with --seeds 4 plays seeds the content was not tuned on")
    p.add_argument("--seconds", type=float, default=1800, help="length of each run (default 1800)")
    p.add_argument("--runner", type=Path, required=True, help="the keelguard binary")
    a = p.parse_args()
    if a.seeds < 1 or a.first_seed < 0 or not a.seconds > 0:
        p.error("--seeds must be 1 or more, --first-seed 0 or more and --seconds above 0")
    if a.sweep and a.against:
        p.error("--sweep and --against do not go together: a sweep compares its values with each other")
    a.seed_list = list(range(a.first_seed, a.first_seed + a.seeds))
    for folder in [a.content] + ([a.against] if a.against else []):
        if not (folder / "game.json").is_file():
            p.error(f"{folder} is not a content folder (no game.json)")
    try:
        a.sweep = parse_sweep(a.sweep, a.content) if a.sweep else None
    except ValueError as e:
        p.error(f"--sweep: {e}")
    return a


# ---- Content variants ------------------------------------------------------------------------------

def parse_sweep(text: str, content: Path) -> dict:
    """FILE:PATH=V1,V2,...: a JSON file of the content folder, a path of keys joined by dots (a list's
    position by its number, `*` for every member), and the values: a number sets the field, xF
    multiplies it by F. Checks that the path names at least one number of the file."""
    m = re.fullmatch(r"([A-Za-z0-9_.-]+\.json):([^=]+)=(.+)", text)
    if not m or m.group(1).startswith("."):
        raise ValueError(f"\"{text}\" is not FILE:PATH=V1,V2,... (for example battle.json:enemies.*.health=x0.9,x1.1)")
    file, path, listed = m.groups()
    values = []
    for v in listed.split(","):
        v = v.strip()
        try:
            number = float(v[1:] if v.startswith("x") else v)
        except ValueError:
            raise ValueError(f"\"{v}\" is neither a number nor xFACTOR") from None
        if not math.isfinite(number):
            raise ValueError(f"\"{v}\" is not a finite number")
        values.append({"label": v, "factor": v.startswith("x"), "number": number})
    if not (content / file).is_file():
        raise ValueError(f"{content / file} does not exist")
    sweep = {"file": file, "path": path, "values": values}
    if set_field(json.loads((content / file).read_text()), path.split("."), values[0]) == 0:
        raise ValueError(f"{file} has no number at {path}")
    return sweep


def set_field(node, keys: list, value: dict) -> int:
    """Sets (or multiplies) every number `keys` leads to in `node`; returns how many it changed."""
    key, rest = keys[0], keys[1:]
    if isinstance(node, list):
        places = range(len(node)) if key == "*" else [int(key)] if key.isdigit() and int(key) < len(node) else []
    elif isinstance(node, dict):
        places = list(node) if key == "*" else [key] if key in node else []
    else:
        places = []
    changed = 0
    for k in places:
        if rest:
            changed += set_field(node[k], rest, value)
        elif isinstance(node[k], (int, float)) and not isinstance(node[k], bool):
            x = round(node[k] * value["number"] if value["factor"] else value["number"], 9)
            node[k] = int(x) if x.is_integer() else x
            changed += 1
    return changed


def variant_folder(content: Path, sweep: dict, value: dict, where: Path) -> Path:
    """A copy of `content` with the swept field at `value`."""
    shutil.copytree(content, where)
    data = json.loads((content / sweep["file"]).read_text())
    set_field(data, sweep["path"].split("."), value)
    (where / sweep["file"]).write_text(json.dumps(data, indent=1))
    return where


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


def play_all(args, folders: list, tmp: Path) -> dict:
    """Every case on every seed for each folder, and the builder on each folder's robustness variants.
    Keys: (folder index, case, seed) and (folder index, "robust", value label, seed)."""
    robust = parse_sweep(ROBUSTNESS, args.content)
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        for fi, folder in enumerate(folders):
            for case, profile, planted in bf.CASES:
                for seed in args.seed_list:
                    jobs[(fi, case, seed)] = pool.submit(play, args.runner, folder, profile, planted, seed,
                                                         args.seconds, tmp / f"run-{fi}-{case}-{seed}")
            for value in robust["values"]:
                changed = variant_folder(folder, robust, value, tmp / f"robust-{fi}-{value['label']}")
                for seed in args.seed_list:
                    jobs[(fi, "robust", value["label"], seed)] = pool.submit(
                        play, args.runner, changed, "builder", False, seed, args.seconds,
                        tmp / f"run-{fi}-robust-{value['label']}-{seed}")
        return {key: job.result() for key, job in jobs.items()}


# ---- The summary -----------------------------------------------------------------------------------

WAVE_COLUMNS = ["wave", "run", "start", "seconds", "players", "enemies", "balance", "thinned", "health", "dps"]


def factor_table(content: Path):
    game = json.loads((content / "game.json").read_text())
    return game["balanceFactors"], game.get("WaveNoBalance", 5), game.get("LoseWaveRange", 5)


def factor_at(rows, wave_index):
    for row in rows:
        if row["maxWave"] >= wave_index:
            return row["factor"]
    return rows[-1]["factor"]


def summarise_folder(args, fi: int, folder: Path, entry: dict, reports: dict) -> dict:
    rows, no_balance, lose_range = factor_table(folder)
    entry["cases"] = {}
    for case, profile, planted in bf.CASES:
        per_seed = {}
        for seed in args.seed_list:
            report = reports[(fi, case, seed)]
            per_seed[str(seed)] = {
                **bf.seed_figures(report, lose_range),
                "waves": [[w[c] for c in WAVE_COLUMNS] for w in report["waves"]],
                "coins": report["coins"],
                "diamonds_over_time": report["diamonds"],
                "cards": [[c["t"], c["card"]] for c in report.get("bot", {}).get("cards", [])],
                "upgrades": [[u["t"], u["upgrade"], u["level"]] for u in report["upgrades"]],
                "purchases": [[p["t"], p["what"], p["coins"]] for p in report["purchases"]],
                "waits": report["waits"],
            }
        entry["cases"][case] = {"profile": profile, "planted_record": planted,
                                "figures": bf.case_figures(list(per_seed.values())), "seeds": per_seed}
    top = max((w[0] for c in entry["cases"].values() for s in c["seeds"].values() for w in s["waves"]), default=1)
    top = max(top, no_balance + 10)  # short runs still show where the table starts
    entry["balance_table"] = [[i + 1, factor_at(rows, i) if i >= no_balance else None] for i in range(top)]
    labels = [v["label"] for v in parse_sweep(ROBUSTNESS, folder)["values"]]
    entry["robustness"] = {label: [reports[(fi, "robust", label, seed)]["runs"][0]["waves"] for seed in args.seed_list]
                           for label in labels}
    entry["checks"] = bf.checks(entry["cases"], entry["robustness"])
    return entry


def summarise(args, folders: list, entries: list, reports: dict) -> dict:
    summary = {"seeds": args.seed_list, "seconds": args.seconds}
    if args.against:
        summary["base"] = str(args.against)
        summary["variant"] = str(args.content)
    if args.sweep:
        summary["sweep"] = {"file": args.sweep["file"], "path": args.sweep["path"],
                            "values": [v["label"] for v in args.sweep["values"]], "content": str(args.content)}
    summary["contents"] = [summarise_folder(args, fi, folder, entry, reports)
                           for fi, (folder, entry) in enumerate(zip(folders, entries))]
    if args.against:
        summary["delta"] = bf.deltas(summary["contents"][1], summary["contents"][0])
    if args.sweep:
        summary["sweep"]["figures"] = bf.sweep_figures(summary["contents"])
    summary["columns"] = {"waves": WAVE_COLUMNS, "coins": ["t", "earned", "spent"],
                          "diamonds_over_time": ["t", "earned", "spent"], "cards": ["t", "card"],
                          "upgrades": ["t", "upgrade", "level"], "purchases": ["t", "what", "coins"],
                          "waits": ["start", "seconds"], "funnel": ["wave", "share", "runs"],
                          "difficulty": ["wave", "health", "dps", "seconds"]}
    return summary


def compact_json(value) -> str:
    """Indented JSON with each innermost list on one line: a seed's waves read one a line."""
    text = json.dumps(value, indent=1)
    return re.sub(r"\[\s+([^\[\]{}]*?)\s+\]", lambda m: "[" + re.sub(r"\s*\n\s*", " ", m.group(1)) + "]", text)


def main():
    args = parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="keelguard-balance-") as tmp:
        if args.sweep:
            folders = [variant_folder(args.content, args.sweep, v, Path(tmp) / f"sweep-{i}")
                       for i, v in enumerate(args.sweep["values"])]
            entries = [{"content": str(args.content), "label": v["label"], "sweep_value": v["label"]}
                       for v in args.sweep["values"]]
        elif args.against:
            folders = [args.content, args.against]
            entries = [{"content": str(args.content), "label": "variant", "role": "variant"},
                       {"content": str(args.against), "label": "base", "role": "base"}]
        else:
            folders = [args.content]
            entries = [{"content": str(args.content), "label": "content"}]
        reports = play_all(args, folders, Path(tmp))
        summary = summarise(args, folders, entries, reports)
    (args.out / "summary.json").write_text(compact_json(summary))
    balance_page.write_page(summary, args.out)
    for entry in summary["contents"]:
        print(f"{entry['label']} ({entry['content']}):")
        for what, ok, why, margins in entry["checks"]:
            noise = [m["of"] for m in margins or [] if m["real"] is False]
            print(f"  {'yes' if ok else 'NO '} {what}: {why}" + (f" (within noise: {'; '.join(noise)})" if noise else ""))
    for case, figures in summary.get("delta", {}).items():
        for name, d in figures.items():
            if d["real"]:
                print(f"  real: {case} {bf.LABELS[name]} {d['delta']:+g} [{d['low']:+g}, {d['high']:+g}]")
    print(f"report in {args.out / 'index.html'}")


if __name__ == "__main__":
    sys.exit(main())
