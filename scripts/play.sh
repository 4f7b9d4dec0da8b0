#!/usr/bin/env bash
# Sets up, builds and plays. Arguments go to the runner; without any, a window where there is a display
# (a headless run of two minutes where there is none), with a report at the end.
# With --web first: builds the browser version and serves it on the local network (the other
# arguments go to scripts/serve-web.py), printing the address to open on a phone, with the analytics
# collector beside it on the next port, which the page sends to (docs/analytics.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ "${1:-}" = "--web" ]; then
  shift
  port=8080
  args=("$@")
  for ((i = 0; i < ${#args[@]}; i++)); do
    case ${args[i]} in
      --port) port=${args[i + 1]:-} ;;
      --port=*) port=${args[i]#--port=} ;;
    esac
  done
  [[ "$port" =~ ^[0-9]+$ ]] || { echo "play: --port takes a number, not \"$port\"" >&2; exit 2; }
  db=${XDG_DATA_HOME:-$HOME/.local/share}/keelguard-collector/events.db
  mkdir -p "$(dirname "$db")"
  said=$(mktemp)
  scripts/collector.sh --db "$db" --port $((port ? port + 1 : 0)) --host 0.0.0.0 >"$said" &
  collector=$!
  trap 'kill "$collector" 2>/dev/null; rm -f "$said"' EXIT
  until grep -q 'collecting at' "$said"; do
    kill -0 "$collector" 2>/dev/null || { echo "play: the analytics collector did not start" >&2; exit 1; }
    sleep 0.1
  done
  collecting=$(sed -n 's/.*collecting at http:\/\/.*:\([0-9]*\).*/\1/p' "$said" | head -n 1)
  echo "players' analytics (with SHARE STATS on) go to $db, collected at port $collecting"
  KEELGUARD_COLLECTOR=":$collecting" scripts/build-web.sh
  python3 scripts/serve-web.py "$@"
  exit
fi
scripts/build.sh
if (($# == 0)); then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --report; else set -- --headless --seconds 120 --report; fi
fi
exec build/keelguard "$@"
