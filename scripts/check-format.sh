#!/usr/bin/env bash
# Fails on a C++ file of src/, tests/ or bench/ whose layout differs from .clang-format, naming it;
# `clang-format -i FILE` mends it (after a merge, on the files that conflicted).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
if ! found=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  grep -o '^[^:]*\.\(cpp\|h\)' <<<"$found" | sort -u | sed 's/^/check-format: not laid out as .clang-format says: /' >&2
  exit 1
fi
echo "check-format: ${#files[@]} files laid out as .clang-format says"
