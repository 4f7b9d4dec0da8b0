#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten into web-build/: the page shell from web/, the
# program (keelguard.js, .wasm, .data), the manifest, icons and the service worker, stamped with the
# build's version, plus a brotli and a gzip copy of each file for the server to send compressed.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs  # emscripten's own JavaScript tools look for their modules there
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DKEELGUARD_TESTS=OFF -DKEELGUARD_BENCH=OFF >/dev/null
cmake --build build-web

out=web-build
rm -rf "$out" && mkdir -p "$out"
cp build-web/keelguard.{js,wasm,data} web/manifest.webmanifest "$out"/
python3 scripts/web-icons.py "$out" 192 512
# The analytics forwarder with this build's collector (docs/analytics.md): KEELGUARD_COLLECTOR is a URL,
# or ":PORT" for the page's own host at that port; unset, the page sends only where ?collector= says.
collector=${KEELGUARD_COLLECTOR:-}
if ! [[ "$collector" =~ ^(https?://[A-Za-z0-9.:/_\[\]-]+|:[0-9]+)?$ ]]; then
  echo "build-web: KEELGUARD_COLLECTOR=\"$collector\" is neither http(s)://HOST:PORT nor :PORT" >&2
  exit 2
fi
sed -e "s|@COLLECTOR@|$collector|" -e '/^[[:space:]]*\/\/ /d' web/analytics.js >"$out"/analytics.js
# The version names the service worker's cache: the release number and a hash of what is shipped.
release=$(sed -n 's/^project(Keelguard VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
version="$release-$(cat "$out"/keelguard.* "$out"/analytics.js "$out"/manifest.webmanifest web/index.html | sha256sum | cut -c1-12)"
files='"./", "index.html", "keelguard.js", "keelguard.wasm", "keelguard.data", "analytics.js", "manifest.webmanifest", "icon-192.png", "icon-512.png"'
# The page as shipped: stamped, and without its comment lines (they are for the source's readers).
sed -e "s/@VERSION@/$version/" -e "s/@WASM_SIZE@/$(stat -c %s "$out"/keelguard.wasm)/" -e "s/@DATA_SIZE@/$(stat -c %s "$out"/keelguard.data)/" \
  -e "s|@PAGE_FONT@|$(base64 -w0 build-web/fonts/page.woff2)|" \
  -e '/^[[:space:]]*\/\/ /d' -e '/^[[:space:]]*\/\*.*\*\/$/d' web/index.html >"$out"/index.html
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|$files|" web/sw.js >"$out"/sw.js
echo "$version" >"$out"/version.txt
# Compressed copies, sent by scripts/serve-web.py to browsers that accept them. The gzip copies are
# zopfli's (the same format, 6 % smaller than gzip -9's, made once at build time).
for f in "$out"/*; do
  case "$f" in *.png) ;; *) zopfli "$f" && brotli -q 11 -k "$f" ;; esac
done
echo "build-web: $out/ ($version)"
