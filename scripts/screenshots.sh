#!/usr/bin/env bash
# Renders the README's screenshots into docs/screenshots/ (needs a display, or runs itself under Xvfb),
# in a window shaped as a tall phone (390 x 844 at 1.5 pixels a point), and a strip of frames of one
# merge (merge-strip.png).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1400x24" "$0" "$@"; fi
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shot_to() {  # file frame [script lines...]
  local file=$1 at=$2
  shift 2
  rm -rf "$work/data" "$work/config"
  mkdir -p "$work/data" "$work/config"
  [ -f "$work/record" ] && cp "$work/record" "$work/data/player_state"
  # A player past the first run's hints, but for the first picture.
  [ "$(basename "$file")" = start.png ] || echo '{"hints":0}' > "$work/config/preferences.json"
  printf '%s\n' "$@" > "$work/script"
  build/keelguard --data "$work/data" --config "$work/config" --seed 3 --script "$work/script" \
    --size 585x1266 --screenshot "$file" --at "$at" >/dev/null 2>&1
}
shot() {  # name frame [script lines...]
  local name=$1
  shift
  shot_to "$out/$name.png" "$@"
  rm -f "$work/record"
}

# A new player's first seconds: the first wave in reach, the slot's price as the first hint's goal.
shot start 90
# A busy wave: five heroes on a well-advanced record.
echo '{"money":40,"Improvements":6,"indexGroup":7,"indexWinGroup":6,"slots":[0,1,2,3,4],"units":[{"slot":0,"level":3},{"slot":1,"level":2},{"slot":2,"level":2},{"slot":3,"level":1},{"slot":4,"level":1}]}' > "$work/record"
shot busy-wave 330
shot card-panel 200 "frames 120" "key I"
shot fail-popup 260 "frames 120" "key S"
shot shop 200 "frames 60" "key M" "click PauseButton" "frames 1" "click SkinsButton"
# One merge at 390 x 844, frame by frame: the pair before it, the slide, the merged hero standing up
# (white and swollen), its burst and "LEVEL 2", and settled with its level's ring and badge.
merge='{"money":50,"slots":[0,1,2],"units":[{"slot":0,"level":0},{"slot":1,"level":0},{"slot":2,"level":1}]}'
frames=(60 80 91 100 125)
for at in "${frames[@]}"; do
  echo "$merge" > "$work/record"
  shot_to "$work/merge-$at.png" "$at" "frames 60" "click MergeButton"
done
/usr/bin/python3 - "$work" "$out/merge-strip.png" "${frames[@]}" <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.image as image
import numpy as np
work, out, frames = sys.argv[1], sys.argv[2], sys.argv[3:]
# The middle of the vessel in each frame, side by side.
parts = [image.imread(f"{work}/merge-{f}.png")[690:1050, 90:495, :3] for f in frames]
image.imsave(out, np.concatenate(parts, axis=1))
PY
rm -f "$work/record"
echo "screenshots in $out"
