#!/usr/bin/env bash
# Renders the README's screenshots into docs/screenshots/ (needs a display, or runs itself under Xvfb),
# in a window shaped as a tall phone (390 x 844 at 1.5 pixels a point).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1400x24" "$0" "$@"; fi
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shot() {  # name frame [script lines...]
  local name=$1 at=$2
  shift 2
  rm -rf "$work/data" "$work/config"
  mkdir -p "$work/data" "$work/config"
  [ -f "$work/record" ] && cp "$work/record" "$work/data/player_state"
  # A player past the first run's hints, but for the first picture.
  [ "$name" = start ] || echo '{"hints":0}' > "$work/config/preferences.json"
  printf '%s\n' "$@" > "$work/script"
  build/keelguard --data "$work/data" --config "$work/config" --seed 3 --script "$work/script" \
    --size 585x1266 --screenshot "$out/$name.png" --at "$at" >/dev/null 2>&1
  rm -f "$work/record"
}

# The first run: a slot is affordable and its hint shows.
echo '{"money":12}' > "$work/record"
shot start 90
# A busy wave: five heroes on a well-advanced record.
echo '{"money":40,"Improvements":6,"indexGroup":7,"indexWinGroup":6,"slots":[0,1,2,3,4],"units":[{"slot":0,"level":3},{"slot":1,"level":2},{"slot":2,"level":2},{"slot":3,"level":1},{"slot":4,"level":1}]}' > "$work/record"
shot busy-wave 1200
shot card-panel 200 "frames 120" "key I"
shot fail-popup 260 "frames 120" "key S"
shot shop 200 "frames 60" "key M" "click PauseButton" "frames 1" "click SkinsButton"
echo "screenshots in $out"
