#!/usr/bin/env bash
# Installs what is missing and builds Navlore's release packages into dist/: ./package.sh [KIND...]
#
#   deb    dist/navlore_<version>-1_amd64.deb, the Debian package (built in build-package/)
#   win64  dist/navlore-<version>-win64.zip, navlore.exe for 64-bit Windows with a Korean read-me,
#          and dist/navlore-<version>-win64.msi, the per-user installer of the same two files
#          (cross-built in build-win-dist/ by tools/package-windows.sh)
#   web    dist/navlore-web/, the page for any static web server: index.html, the module's .js and
#          .wasm, the font and its licence, the manifest with its icons and the service worker
#          (built with emscripten in build-web-dist/)
#
# Without arguments every kind is made. Each kind is one function package_<kind> below.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
navlore_install_packages "${NAVLORE_BUILD_PACKAGES[@]}" "${NAVLORE_PACKAGE_PACKAGES[@]}"

package_deb() {
    # A release build with Debian's own compiler and linker flags, hardening included; the build
    # type None adds nothing to them, as Debian's own packaging does.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    local cxxflags ldflags
    cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    ldflags=$(dpkg-buildflags --get LDFLAGS)
    cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=None \
        -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
        -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    # What the package holds, not the tests.
    cmake --build build-package -j2 --target navlore navlore_qt navlore_desktop_files
    rm -f build-package/navlore_*.deb dist/navlore_*.deb
    (cd build-package && cpack -G DEB >/dev/null)
    mkdir -p dist
    mv build-package/navlore_*.deb dist/
    ls dist/navlore_*.deb
}

package_win64() {
    tools/package-windows.sh build-win-dist
}

package_web() {
    navlore_install_packages "${NAVLORE_WEB_PACKAGES[@]}"
    # Debian's emscripten takes acorn from Debian's Node modules, whichever node is on PATH.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    emcmake cmake -S . -B build-web-dist -G Ninja -DCMAKE_BUILD_TYPE=Release -DNAVLORE_WEB=ON \
        >/dev/null
    cmake --build build-web-dist --target navlore_page navlore_page_offline
    rm -rf dist/navlore-web
    mkdir -p dist/navlore-web/fonts dist/navlore-web/icons
    local page=build-web-dist/web
    cp "$page"/index.html "$page"/navlore.js "$page"/navlore.css "$page"/navlore-web.js \
        "$page"/navlore-web.wasm "$page"/navlore-sw.js "$page"/manifest.webmanifest dist/navlore-web/
    cp "$page"/fonts/* dist/navlore-web/fonts/
    cp "$page"/icons/* dist/navlore-web/icons/
    ls -l dist/navlore-web dist/navlore-web/fonts
    echo "navlore-web.wasm gzip: $(gzip -9 -c dist/navlore-web/navlore-web.wasm | wc -c) bytes"
}

kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(deb win64 web)
for kind in "${kinds[@]}"; do
    if ! declare -F "package_$kind" >/dev/null; then
        echo "package.sh: unknown kind '$kind'" >&2
        exit 2
    fi
    "package_$kind"
done
