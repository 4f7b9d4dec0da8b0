#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: the bugprone and performance checks) on every source of src/ that the
# native build compiles, each once, on every core; any finding fails. Needs build/ configured (its
# compile_commands.json), as scripts/build.sh leaves it.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || { echo "check-tidy: no build/compile_commands.json; run scripts/build.sh" >&2; exit 1; }
if ! out=$(run-clang-tidy -p build -j "$(nproc)" -quiet "$PWD/src/" 2>&1); then
  sed 's/\x1b\[[0-9;]*m//g' <<<"$out" | grep -E '(warning|error): ' | sort -u >&2 || echo "$out" | tail -n 20 >&2
  echo "check-tidy: findings above (.clang-tidy says which checks run)" >&2
  exit 1
fi
echo "check-tidy: no findings in src/"
