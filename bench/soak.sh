#!/usr/bin/env bash
# The soak: the bot plays SECONDS of game time (default 86400, a day) headless on a fresh data folder,
# and the run must end with its report line and no error line. Prints the report; exits 1 otherwise.
#   bench/soak.sh [RUNNER] [SECONDS]      RUNNER defaults to build/keelguard
set -euo pipefail
cd "$(dirname "$0")/.."
runner=${1:-build/keelguard}
seconds=${2:-86400}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
"$runner" --headless --bot --seconds "$seconds" --report --data "$work/data" --config "$work/config" >"$work/out" 2>&1 || status=$?
report=$(grep '^report ' "$work/out" || true)
errors=$(grep -c '^error' "$work/out" || true)
if [ "$status" -ne 0 ] || [ -z "$report" ] || [ "$(tail -n 1 "$work/out")" != "$report" ] || [ "$errors" -ne 0 ]; then
  echo "soak: $seconds s with $runner failed (exit $status, $errors error lines); the end of its output:" >&2
  grep -m 20 '^error' "$work/out" >&2 || true
  tail -n 20 "$work/out" >&2
  exit 1
fi
echo "soak: $seconds s of bot play, no error line"
echo "$report"
