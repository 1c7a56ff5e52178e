#!/usr/bin/env bash
# Builds navlore.exe for 64-bit Windows (MinGW-w64, static runtime, Release, stripped) and makes
# dist/navlore-<version>-win64.zip holding navlore.exe and the Korean player's guide as its read-me
# (읽어보기.txt), and the installer dist/navlore-<version>-win64.msi with the same two files
# (packaging/windows/navlore.wxs, built with wixl by packaging/windows/make-msi.sh):
#   tools/package-windows.sh [BUILD_DIR]     (build-win-dist by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
navlore_install_packages cmake ninja-build "${NAVLORE_WINDOWS_PACKAGES[@]}"
build=${1:-build-win-dist}
version=$(sed -n 's/^project(Navlore VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target navlore
# Nothing may come beside the executable: the system's DLLs only.
cmake -DEXE="$build/navlore.exe" -DOBJDUMP=x86_64-w64-mingw32-objdump \
    -P cmake/CheckImports.cmake >/dev/null

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/navlore-$version"
x86_64-w64-mingw32-strip -o "$stage/navlore-$version/navlore.exe" "$build/navlore.exe"
# The player's guide, UTF-8 with a byte order mark and CR LF line ends, as Notepad reads it on
# every Windows.
printf '\xEF\xBB\xBF' >"$stage/navlore-$version/읽어보기.txt"
awk -v version="$version" -f packaging/windows/guide-to-text.awk docs/guide-ko.md \
    >>"$stage/navlore-$version/읽어보기.txt"
mkdir -p dist
zip="dist/navlore-$version-win64.zip"
rm -f "$zip"
# CMake's zip writer marks the Korean file name as UTF-8, which Windows' own unzip reads.
(cd "$stage" && LC_ALL=C.UTF-8 cmake -E tar cf "$OLDPWD/$zip" --format=zip "navlore-$version")
ls -l "$zip"
# The installer: the same two files, per user, with a Start-menu entry and "Navlore로 열기" for
# the saves.
msi="dist/navlore-$version-win64.msi"
rm -f "$msi"
packaging/windows/make-msi.sh "$stage/navlore-$version" "$version" "$build/hosts/win32/navlore.ico" \
    "$msi"
ls -l "$msi"
