#!/usr/bin/env bash
# Runs a Windows program under Wine in real windows: on a private X server (Xvfb) and in a Wine
# prefix of the build's own, in which the templates' fonts "굴림", "굴림체" and "System", and Wine's
# interface font, are drawn with the installed Nanum fonts (fonts-nanum) through Wine's font
# replacements, as a Korean Windows draws them with its own Korean fonts. Nothing outside
# the prefix is touched. Without a window manager on the X server, Wine draws the window frames
# and captions itself (X11 Driver\Decorated = N), as Windows would.
# Usage: tools/wine-windows.sh PROGRAM.exe [ARG...]
#   NAVLORE_WINEPREFIX  the prefix (default: wineprefix in the program's folder)
set -euo pipefail
exe=$(realpath "$1")
shift
export WINEPREFIX=${NAVLORE_WINEPREFIX:-$(dirname "$exe")/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

if [ ! -f "$WINEPREFIX/.navlore-prefix" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1
    key='HKCU\Software\Wine\Fonts\Replacements'
    "$wine" reg add "$key" /v "굴림" /d "NanumGothic" /f >/dev/null 2>&1
    "$wine" reg add "$key" /v "굴림체" /d "NanumGothicCoding" /f >/dev/null 2>&1
    "$wine" reg add "$key" /v "System" /d "NanumGothic" /f >/dev/null 2>&1
    # Captions, menus, message boxes and the open-file dialog use Wine's own interface font.
    "$wine" reg add "$key" /v "Tahoma" /d "NanumGothic" /f >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    "$wineserver" -w
    touch "$WINEPREFIX/.navlore-prefix"
fi

# The prefix's server ends with the program, so that the next run starts on its own display.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash -c '"$0" "$1" "${@:3}"; rc=$?; "$2" -k; exit $rc' "$wine" "$exe" "$wineserver" "$@"
