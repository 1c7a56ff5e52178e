#!/usr/bin/env bash
# Installs what is missing, builds Navlore and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
navlore_install_packages "${NAVLORE_BUILD_PACKAGES[@]}"

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2
