#!/usr/bin/env bash
# Configures and builds the native targets into build/ (Release with debug info); KEELGUARD_WERROR=ON
# makes any warning in our code fail the build, as the test command does, and =OFF stops that. Without
# it the build keeps what it was configured with, so a build after the test command rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default ${KEELGUARD_WERROR+"-DKEELGUARD_WERROR=$KEELGUARD_WERROR"} >/dev/null
cmake --build --preset default
