#!/usr/bin/env bash
# Sets up, builds and runs every test: the native ones through CTest, the sanitizer job (the tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets, a bot game), then the
# browser build's in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-layers.sh
scripts/check-format.sh
scripts/build.sh
ctest --test-dir build --output-on-failure "$@"
scripts/sanitize.sh
scripts/build-web.sh
(cd tests/web && node --test --test-concurrency=1 .)
