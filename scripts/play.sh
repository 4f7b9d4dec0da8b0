#!/usr/bin/env bash
# Sets up, builds and plays. Arguments go to the runner; without any, a window where there is a display
# (a headless run of two minutes where there is none), with a report at the end.
# With --web first: builds the browser version and serves it on the local network (the other
# arguments go to scripts/serve-web.py), printing the address to open on a phone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ "${1:-}" = "--web" ]; then
  shift
  scripts/build-web.sh
  exec python3 scripts/serve-web.py "$@"
fi
scripts/build.sh
if (($# == 0)); then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --report; else set -- --headless --seconds 120 --report; fi
fi
exec build/keelguard "$@"
