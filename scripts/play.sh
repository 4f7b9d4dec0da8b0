#!/usr/bin/env bash
# Sets up, builds and plays. Arguments go to the runner; without any, a headless run with a report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if (($# == 0)); then set -- --headless --seconds 120 --report; fi
exec build/keelguard "$@"
