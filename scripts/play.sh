#!/usr/bin/env bash
# Sets up, builds and plays. Arguments go to the runner; without any, a window where there is a display
# (a headless run of two minutes where there is none), with a report at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if (($# == 0)); then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --report; else set -- --headless --seconds 120 --report; fi
fi
exec build/keelguard "$@"
