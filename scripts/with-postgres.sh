#!/usr/bin/env bash
# Runs a command beside a PostgreSQL server of its own: scripts/with-postgres.sh CMD [ARGS...] makes
# a new cluster in a temporary folder, starts it on a free loopback port, runs CMD with
# KEELGUARD_POSTGRES_URL set to its "postgres" database, then stops the server and removes the folder,
# and exits with CMD's code. The server refuses to run as root, so as root it runs as the postgres
# user that Debian's package makes. The cluster trusts every local connection: it listens on
# 127.0.0.1 only and lives as long as the command.
set -euo pipefail
if (($# == 0)); then echo "usage: scripts/with-postgres.sh CMD [ARGS...]" >&2; exit 2; fi
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "with-postgres: no PostgreSQL server (scripts/setup.sh installs Debian's postgresql)" >&2
  exit 1
fi
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u postgres --); fi

# As root, in /tmp, which the postgres user can reach (a root's own TMPDIR may not be).
tmp=${TMPDIR:-/tmp}
[ "$(id -u)" -eq 0 ] && tmp=/tmp
dir=$(mktemp -d "$tmp/keelguard-postgres-XXXXXX")
chmod 755 "$dir"
[ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
cleanup() {
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${as[@]}" "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --no-instructions >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
if ! "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1" start >/dev/null; then
  echo "with-postgres: the server did not start:" >&2
  tail -n 20 "$dir/server.log" >&2
  exit 1
fi
export KEELGUARD_POSTGRES_URL="postgresql://postgres@127.0.0.1:$port/postgres"
set +e
"$@"
code=$?
set -e
exit "$code"
