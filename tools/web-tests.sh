#!/usr/bin/env bash
# Builds Navlore for the browser with emscripten and runs its tests:
#   tools/web-tests.sh [WEB_BUILD_DIR [NATIVE_BUILD_DIR]]     (build-web and build by default)
# The test executables that need no window run under Node through CTest; then one headless
# Chromium runs the page's own tests and the native build's script-mode suites against the page
# (tools/web/page-tests.py; the native build must be built), and one headless Firefox ESR the
# same and a player's path without the File System Access API (tools/web/firefox-tests.js, with
# puppeteer-core as tools/web/package-lock.json pins it, installed into WEB_BUILD_DIR/npm).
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

source tools/setup.sh
navlore_install_npm
modules="$build/npm"
if ! cmp -s tools/web/package-lock.json "$modules/package-lock.json" ||
    [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    rm -rf "$modules"
    mkdir -p "$modules"
    cp tools/web/package.json tools/web/package-lock.json "$modules/"
    # puppeteer-core fetches no browser; the variable keeps any install step from trying.
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
fi
NAVLORE_WEB_DIR="$build/web" NAVLORE_NATIVE_BUILD="$native" \
    NODE_PATH="$(cd "$modules/node_modules" && pwd)" node tools/web/firefox-tests.js
