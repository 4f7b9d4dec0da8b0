#!/usr/bin/env bash
# Installs every Debian package the native and browser builds and their tests need, and the browser
# tests' npm packages. Safe to run again: what is present is skipped, and apt and npm are only asked
# when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-14-dev clang-format clang-tidy
  nlohmann-json3-dev libfmt-dev libcli11-dev libmimalloc-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri libstb-dev xvfb xauth
  libopenal-dev sox
  fonts-comfortaa fonts-material-design-icons-iconfont
  emscripten chromium python3 python3-matplotlib python3-scipy fonttools python3-brotli brotli zopfli
  pkgconf libcpp-httplib-dev libsqlite3-dev sqlite3 libpq-dev postgresql python3-psycopg2 wrk
)
# Node and npm for the browser tests: Debian's, unless the machine already has its own.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The browser tests' npm packages, as locked in tests/web/package-lock.json (the browser build's
# closure compiler among them).
cd "$(dirname "$0")/../tests/web"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "setup: installing the browser tests' npm packages"
  npm ci --no-audit --no-fund --loglevel=error
fi
