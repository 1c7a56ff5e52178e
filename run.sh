#!/usr/bin/env bash
# Installs what is missing, builds Navlore and starts the editor: ./run.sh [FILE]
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
navlore_install_packages "${NAVLORE_BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target navlore
exec ./build/navlore "$@"
