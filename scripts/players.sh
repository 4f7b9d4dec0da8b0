#!/usr/bin/env bash
# The players' report: scripts/players.sh --db DB --out DIR [--bots BALANCE_DIR] reads the events a
# collector stored (DB: its SQLite file or postgresql:// URL) and writes DIR/index.html (plots) and
# DIR/summary.json (numbers); --bots draws a balance report's bot players (scripts/balance.sh's
# folder) beside them. See docs/analytics.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Debian's python3, where the set-up installs matplotlib and psycopg2.
exec /usr/bin/python3 "$root/scripts/players.py" "$@"
