#!/usr/bin/env bash
# Writes the reference output of the long bot runs listed in tests/app/reference/runs.txt, which the
# runner test compares every build against. Run it only when the game is meant to play differently (a
# tuning or a rule changed), from a build of that change, and say so in the commit.
# It uses $KEELGUARD as the runner when set, else build/keelguard.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${KEELGUARD:-$root/build/keelguard}
dir=$root/tests/app/reference
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$dir/runs.txt" | while read -r seed profile seconds; do
  [ -n "$seed" ] || continue
  "$runner" --headless --bot="$profile" --seconds "$seconds" --report --seed "$seed" \
    --data "$work/$seed/data" --config "$work/$seed/config" >"$dir/bot-$profile-$seed.txt" 2>&1
  echo "bot-reference: wrote bot-$profile-$seed.txt"
done
