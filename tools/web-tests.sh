#!/usr/bin/env bash
# Builds Navlore for the browser with emscripten and runs its tests:
#   tools/web-tests.sh [WEB_BUILD_DIR [NATIVE_BUILD_DIR]]     (build-web and build by default)
# The test executables that need no window run under Node through CTest; then one headless
# Chromium runs the page's own tests and the native build's script-mode suites against the page
# (tools/web/page-tests.py; the native build must be built).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
native=${2:-build}
# Debian's emscripten takes the acorn module from Debian's Node modules, whichever node is first
# on PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNAVLORE_WEB=ON >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j2
NAVLORE_WEB_DIR="$build/web" NAVLORE_NATIVE_BUILD="$native" /usr/bin/python3 tools/web/page-tests.py
