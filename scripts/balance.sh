#!/usr/bin/env bash
# The balance report: scripts/balance.sh --out DIR [--content DIR] [--against DIR] [--seeds N]
# [--first-seed F] [--seconds S] plays the built-in player (idle, builder, spender, and the builder on a
# fully upgraded record) over N seeds from F (default 1), one process per core, and writes
# DIR/index.html (plots) and DIR/summary.json (numbers).
# It uses $KEELGUARD as the runner when set, else build/keelguard, built first when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${KEELGUARD:-$root/build/keelguard}
if [ ! -x "$runner" ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh"
fi
# Debian's python3, where the set-up installs matplotlib and SciPy; -B leaves no bytecode in scripts/.
exec /usr/bin/python3 -B "$root/scripts/balance.py" --runner "$runner" "$@"
