#!/usr/bin/env bash
# Runs a Windows program under Wine in real windows, on an X server of its own (Xvfb), in a Wine
# prefix made by tools/wine-run.sh (with the Korean fonts of tools/wine-prefix-setup.sh):
#   tools/wine-windows.sh PREFIX PROGRAM.exe [ARGS...]
# The prefix's Wine server ends with the program, so that the next run starts afresh on its own
# display: give windowed programs a prefix of their own, not one that other tests share. The
# screen is a 4K one, on which the windows fit at 192 DPI too.
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$(realpath -m "$1")
shift
set -- "$WINEPREFIX" "$@"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# A server that a console run just left in this prefix lingers a few seconds with a desktop made
# without a display: a program that joined it could not open a window.
"$wineserver" -k 2>/dev/null || true
xvfb-run -a -s "-screen 0 3840x2160x24 -nolisten tcp" \
    bash -c '"$0" "${@:2}"; rc=$?; "$1" -k || true; exit $rc' \
    "$tools/wine-run.sh" "$wineserver" "$@"
