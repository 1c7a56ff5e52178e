#!/usr/bin/env bash
# Installs what is missing, builds Navlore and runs every test through CTest; then cross-builds
# navlore.exe and the Windows tests with MinGW-w64 and runs them under Wine (build-win;
# NAVLORE_WINDOWS=0 skips it); then builds the browser version with emscripten and runs its tests
# under Node and in headless Chromium (build-web; NAVLORE_WEB=0 skips it); then runs the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), and, with clang,
# each fuzzer for a bounded time (build-fuzz; the session fuzzers NAVLORE_FUZZ_SECONDS, 30 by
# default, the parser fuzzers a third of it each).
# The Debian package is built as ./package.sh builds it and checked as a player would install it,
# the Windows zip as a player unzips it, and the Windows installer as a player installs it.
# Any failed test, sanitizer report or fuzzer finding fails the script.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
navlore_install_packages "${NAVLORE_BUILD_PACKAGES[@]}" "${NAVLORE_TEST_PACKAGES[@]}" \
    "${NAVLORE_PACKAGE_PACKAGES[@]}" "${NAVLORE_PACKAGE_CHECK_PACKAGES[@]}" \
    "${NAVLORE_WINDOWS_PACKAGES[@]}" "${NAVLORE_WEB_PACKAGES[@]}"

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2

# The package: desktop entry and metainfo validated, lintian without error, and the unpacked
# executable running a script session and loading its Qt host library from where it was put.
./package.sh deb
packaging/check-deb.sh dist/navlore_*_amd64.deb

# Windows: the same framework, layout and editor suites and the script-mode tests against
# navlore.exe, under Wine in a prefix of build-win's own; then the zip and the installer, made
# from build-win as ./package.sh win64 makes them, checked as a player gets them (the installer
# in a fresh Wine prefix of its own: installed, opening each game's save through its
# association, upgraded and removed).
if [ "${NAVLORE_WINDOWS:-1}" != 0 ]; then
    tools/windows-tests.sh build-win
    tools/package-windows.sh build-win
    version=$(sed -n 's/^project(Navlore VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    packaging/windows/check-zip.sh "dist/navlore-$version-win64.zip" build-win/wineprefix-windows
    packaging/windows/check-msi.sh "dist/navlore-$version-win64.msi"
fi

# The browser: the build for the page with emscripten, its tests under Node, and in headless
# Chromium the page's own tests and the script-mode suites once more against the page
# (build-web; NAVLORE_WEB=0 skips it).
if [ "${NAVLORE_WEB:-1}" != 0 ]; then
    tools/web-tests.sh build-web build
fi

# Sanitizers: the first report ends the test that raised it, and that test fails.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNAVLORE_SANITIZE=ON \
    -DNAVLORE_WITH_QT=OFF >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j2

if command -v clang++ >/dev/null 2>&1; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DNAVLORE_FUZZ=ON -DNAVLORE_WITH_QT=OFF >/dev/null
    cmake --build build-fuzz --target navlore_fuzzers
    # CI starts from a fresh clone: the corpus it grows is kept outside it, for the next run on
    # the same machine (a new machine starts again from the generated saves).
    if [ "${CI:-}" = true ] && [ -z "${NAVLORE_FUZZ_CORPUS:-}" ] && [ -n "${HOME:-}" ]; then
        export NAVLORE_FUZZ_CORPUS="${XDG_CACHE_HOME:-$HOME/.cache}/navlore/fuzz-corpus"
    fi
    fuzz/run.sh build-fuzz "${NAVLORE_FUZZ_SECONDS:-30}"
else
    echo "clang++ not found: fuzzers skipped"
fi
