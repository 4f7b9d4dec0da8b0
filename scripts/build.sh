#!/usr/bin/env bash
# Configures and builds the native targets into build/ (Release with debug info); KEELGUARD_WERROR=ON
# makes any warning in our code fail the build, as the test command does.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default -DKEELGUARD_WERROR="${KEELGUARD_WERROR:-OFF}" >/dev/null
cmake --build --preset default
