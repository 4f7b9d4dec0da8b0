#!/usr/bin/env bash
# Fails on a header of src/ that does not compile on its own (included first in an empty file), naming
# it: every header includes what it uses. The browser's headers are checked by the browser build.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t headers < <(git ls-files 'src/*.h' | grep -v 'Web[A-Za-z]*\.h$')
check() {
  if ! out=$(echo "#include \"${1#src/}\"" | g++ -std=c++20 -fsyntax-only -Wall -Wextra -Isrc -x c++ - 2>&1); then
    echo "check-headers: $1 does not compile on its own:" >&2
    echo "$out" | head -n 5 >&2
    return 1
  fi
}
export -f check
if ! printf '%s\n' "${headers[@]}" | xargs -P "$(nproc)" -I{} bash -c 'check {}'; then exit 1; fi
echo "check-headers: ${#headers[@]} headers compile on their own"
