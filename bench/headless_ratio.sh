#!/usr/bin/env bash
# Headless speed of two builds side by side: the built-in bot plays SECONDS of game time (default
# 1800) in each build in turn, RUNS times (default 5), pinned to one core, each run on fresh data
# and config folders. Prints every run's speed from the runner's own report (simulated seconds per
# wall second of the frame loop), the median speed of each build, and the ratio B / A of the medians
# (how many times faster B is). The folders live in /dev/shm where it exists, so that the disk's
# syncs of the saved record do not count as play (SCRATCH=DIR puts them on another disk, to count
# them). Both builds play the same seed; the script says whether their reports (all but the times)
# agree.
#
#   bench/headless_ratio.sh BUILD_A BUILD_B [RUNS] [SECONDS]
#   e.g. bench/headless_ratio.sh /tmp/keelguard-base/build build
# Environment: CORE (the core to pin to; default the last one), SEED (default 1), SCRATCH (the folder
# under which the data and config folders are made).
set -euo pipefail

if (($# < 2)); then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
a=$1 b=$2 runs=${3:-5} seconds=${4:-1800}
core=${CORE:-$(($(nproc) - 1))}
seed=${SEED:-1}
for build in "$a" "$b"; do
  [ -x "$build/keelguard" ] || { echo "error: $build/keelguard is not a built runner" >&2; exit 2; }
done
scratch=$(mktemp -d -p "${SCRATCH:-$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")}")
trap 'rm -rf "$scratch"' EXIT

# One run: prints the report's JSON.
play() {
  rm -rf "$scratch/data" "$scratch/config"
  taskset -c "$core" "$1/keelguard" --headless --bot --seconds "$seconds" --seed "$seed" --report \
    --data "$scratch/data" --config "$scratch/config" 2>/dev/null | sed -n 's/^report //p'
}
field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$1" "$2"; }
# The report without its times, to compare the two builds' play.
play_of() { python3 -c 'import json,sys; r=json.loads(sys.argv[1]); [r.pop(k) for k in ("wall_seconds","speed")]; print(json.dumps(r, sort_keys=True))' "$1"; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

speeds_a=() speeds_b=() agree=yes
printf '%-4s %14s %14s\n' run "A speed" "B speed"
for ((i = 1; i <= runs; i++)); do
  ra=$(play "$a")
  rb=$(play "$b")
  speeds_a+=("$(field "$ra" speed)")
  speeds_b+=("$(field "$rb" speed)")
  [ "$(play_of "$ra")" = "$(play_of "$rb")" ] || agree=no
  printf '%-4s %14.1f %14.1f\n' "$i" "${speeds_a[-1]}" "${speeds_b[-1]}"
done
ma=$(median "${speeds_a[@]}")
mb=$(median "${speeds_b[@]}")
printf 'median %12.1f %14.1f   x real time, %s s of play, seed %s, core %s\n' "$ma" "$mb" "$seconds" "$seed" "$core"
printf 'B / A  %12.2f\n' "$(python3 -c "print($mb / $ma)")"
echo "reports agree (frames, waves, losses, peak objects): $agree"
