#!/usr/bin/env bash
# Starts the analytics collector: scripts/collector.sh --db PATH-or-URL --port N [--host H] [...]
# (a path is an SQLite file, created when missing; a postgresql:// URL a server's database; port 0
# picks a free one). It prints `collecting at http://HOST:PORT` once it listens and serves until
# stopped (Ctrl-C, SIGTERM). Builds build/keelguard-collector first when it is missing; the other
# flags are in docs/analytics.md and `--help`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
collector=$root/build/keelguard-collector
if [ ! -x "$collector" ]; then
  "$root/scripts/setup.sh" >&2
  "$root/scripts/build.sh" >&2
fi
exec "$collector" "$@"
