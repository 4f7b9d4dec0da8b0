#!/usr/bin/env bash
# Sets up, checks, builds and runs every test: the guard rails (includes against the layers, layout,
# headers that compile alone, clang-tidy), the native tests through CTest, the sanitizer job (the
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets, a bot game),
# then the browser build's in headless Chromium. Any warning in our code fails the builds.
set -euo pipefail
cd "$(dirname "$0")/.."
export KEELGUARD_WERROR=ON
scripts/setup.sh
scripts/check-layers.sh
scripts/check-format.sh
scripts/check-headers.sh
scripts/build.sh
scripts/check-tidy.sh
ctest --test-dir build --output-on-failure "$@"
scripts/sanitize.sh
scripts/build-web.sh
(cd tests/web && node --test --test-concurrency=1 .)
