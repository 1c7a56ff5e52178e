#!/usr/bin/env bash
# Start-up of navlore.exe under Wine beside a bare Win32 program, round after round (run by hand;
# not part of ./test.sh):
#   bench/windows-startup.sh [BUILD_DIR] [ROUNDS]     (build-win and 20 by default)
# Builds navlore.exe in BUILD_DIR, and beside it the bare program (bench/BareWin32Window.cpp, with
# navlore.exe's manifest and the controls of its form) and the timer (bench/Win32StartupBench.cpp);
# then, on an X server of its own (Xvfb) with a persistent Wine server in a prefix of its own
# (BUILD_DIR/wineprefix-bench), the timer starts the two in turn and prints each round and the
# medians. Both programs run with the same prefix, X server, Wine server and fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
rounds=${2:-20}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target navlore
out=$build/bench
mkdir -p "$out"
cxx=x86_64-w64-mingw32-g++-posix
printf '1 24 "%s"\n' "$PWD/hosts/win32/navlore.exe.manifest" >"$out/bare.rc"
x86_64-w64-mingw32-windres "$out/bare.rc" -O coff -o "$out/bare-rc.o"
python3 bench/form_controls.py res/navlore.rc IDD_NAVLORE_FORM >"$out/form-controls.inc"
$cxx -std=c++20 -O2 -municode -mwindows -static -I"$out" bench/BareWin32Window.cpp \
    "$out/bare-rc.o" -o "$out/bare_window.exe" -lgdi32
$cxx -std=c++20 -O2 -municode -static bench/Win32StartupBench.cpp -o "$out/win32_startup_bench.exe"

prefix=$(realpath -m "$build/wineprefix-bench")
tools=$PWD/tools
# The prefix is made once, outside the timed runs.
"$tools/wine-run.sh" "$prefix" cmd /c exit >/dev/null 2>&1 || true
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# The server that run leaves lingers a few seconds with a desktop made without a display; the
# persistent server below must be a new one, on the X server of the timed runs.
WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(wine --version)"
WINEPREFIX=$prefix xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash -c '
    "$1" -p
    "$2" "$3" "$4" "$5" "$6" "$7"
    rc=$?
    "$1" -k || true
    exit $rc' _ "$wineserver" "$tools/wine-run.sh" "$prefix" "$out/win32_startup_bench.exe" \
    "$rounds" "$(realpath "$build/navlore.exe")" "$(realpath "$out/bare_window.exe")"
