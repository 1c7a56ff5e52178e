#!/bin/sh
# Runs a Windows program under Wine in a Wine prefix of the project's own, created on first use
# without any dialog (no Mono, no Gecko) and with the Korean font substitutes of
# tools/wine-prefix-setup.sh, quietly:
#   tools/wine-run.sh PREFIX PROGRAM.exe [ARGS...]
# CTest runs the cross-built tests through it (CMAKE_CROSSCOMPILING_EMULATOR).
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
wine=$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -f "$prefix/.navlore-ready" ]; then
    mkdir -p "$prefix"
    # One creator at a time: CTest starts tests in parallel.
    (
        flock 9
        if [ ! -f "$prefix/.navlore-ready" ]; then
            "$wine" wineboot -i >/dev/null 2>&1 || true
            sh "$(dirname "$0")/wine-prefix-setup.sh" "$wine"
            wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
            "$wineserver" -w || true
            touch "$prefix/.navlore-ready"
        fi
    ) 9>"$prefix.lock"
fi
exec "$wine" "$@"
