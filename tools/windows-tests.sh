#!/usr/bin/env bash
# Cross-builds navlore.exe and the Windows tests with MinGW-w64 and runs them under Wine:
#   tools/windows-tests.sh [BUILD_DIR]     (build-win by default)
# The Wine prefix is BUILD_DIR/wineprefix, made on first use without dialogs; the windows of the
# host tests go to a virtual X display (Xvfb) of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"

export WINEDEBUG=-all
if [ -z "${DISPLAY:-}" ] || [ "${NAVLORE_OWN_DISPLAY:-1}" = 1 ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$build" --output-on-failure -j2
fi
ctest --test-dir "$build" --output-on-failure -j2
