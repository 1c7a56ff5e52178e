#!/usr/bin/env bash
# Cross-builds navlore.exe and the Windows tests with MinGW-w64 and runs them under Wine:
#   tools/windows-tests.sh [BUILD_DIR]     (build-win by default)
# CTest runs each test .exe through tools/wine-run.sh, in the Wine prefix BUILD_DIR/wineprefix,
# made on first use without dialogs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
export WINEDEBUG=-all
ctest --test-dir "$build" --output-on-failure -j2
