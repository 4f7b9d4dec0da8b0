#!/usr/bin/env bash
# The collector's benchmark: bench/collector_bench.sh [--seconds S] [--connections C] posts batches of
# 100 events (bench/collector_batch.lua, through Debian's wrk) to the collector on a new SQLite file
# and then on a PostgreSQL server of its own (scripts/with-postgres.sh), the collector held to one
# core (taskset; KEELGUARD_BENCH_CORE, default the last one) and wrk on two others. For each database
# it prints the events per second stored (counted in the database afterwards) and the latency of a
# batch, under load with C connections (default 8) and one batch at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=10
connections=8
while (($#)); do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --postgres-only) postgresOnly=1; shift ;;  # how the script runs itself beside the server
    *) echo "usage: bench/collector_bench.sh [--seconds S] [--connections C]" >&2; exit 2 ;;
  esac
done
collector=$root/build/keelguard-collector
[ -x "$collector" ] || { "$root/scripts/setup.sh" >&2; "$root/scripts/build.sh" >&2; }
command -v wrk >/dev/null || { echo "collector_bench: no wrk (scripts/setup.sh installs it)" >&2; exit 1; }
cores=$(nproc)
core=${KEELGUARD_BENCH_CORE:-$((cores - 1))}
loadCores=0-$((cores > 3 ? 1 : 0))
work=$(mktemp -d "${TMPDIR:-/tmp}/keelguard-collector-bench-XXXXXX")
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# Starts the collector on $1, one core, and sets $url.
start() {
  taskset -c "$core" "$collector" --db "$1" --port 0 >"$work/out" 2>"$work/log" &
  pid=$!
  for _ in $(seq 100); do grep -q '^collecting at' "$work/out" && break; sleep 0.1; done
  url=$(sed -n 's/^collecting at //p' "$work/out")
  [ -n "$url" ] || { echo "collector_bench: the collector did not start:" >&2; cat "$work/log" >&2; exit 1; }
}

stop() { kill "$pid"; wait "$pid" || true; pid=; }

# wrk's `bench {...}` line for C connections over S seconds.
load() {
  taskset -c "$loadCores" wrk -t "$(($1 < 2 ? 1 : 2))" -c "$1" -d "${2}s" -s "$root/bench/collector_batch.lua" \
    "$url/v1/events" | sed -n 's/^bench //p'
}

# Prints the figures of one database: $1 its name, $2 the --db text, $3 a command that prints its row count.
measure() {
  start "$2"
  local loaded single rows
  loaded=$(load "$connections" "$seconds")
  rows=$($3)
  single=$(load 1 3)
  stop
  python3 - "$1" "$loaded" "$single" "$rows" "$connections" <<'PY'
import json, sys
name, loaded, single, rows, connections = sys.argv[1], json.loads(sys.argv[2]), json.loads(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
stored = rows / loaded["seconds"]
print(f"{name}: {stored:,.0f} events/s stored ({rows:,} in {loaded['seconds']:.1f} s, {loaded['refused']} batches refused); "
      f"a batch of 100 with {connections} connections: p50 {loaded['p50_ms']:.2f} ms, p99 {loaded['p99_ms']:.2f} ms; "
      f"one at a time: p50 {single['p50_ms']:.2f} ms, p99 {single['p99_ms']:.2f} ms")
PY
}

if [ -z "${postgresOnly:-}" ]; then
  echo "collector on core $core, wrk on $loadCores, ${seconds} s of load with $connections connections"
  sqliteRows() { sqlite3 "$work/bench.db" "SELECT count(*) FROM events"; }
  measure sqlite "$work/bench.db" sqliteRows
  "$root/scripts/with-postgres.sh" "$0" --postgres-only --seconds "$seconds" --connections "$connections"
  exit
fi
postgresRows() { psql -qtA "$KEELGUARD_POSTGRES_URL" -c "SELECT count(*) FROM events"; }
measure postgresql "$KEELGUARD_POSTGRES_URL" postgresRows
