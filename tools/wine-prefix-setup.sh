#!/bin/sh
# Called by tools/wine-run.sh once, when it makes a Wine prefix (WINEPREFIX set):
#   tools/wine-prefix-setup.sh WINE
# The templates' fonts "굴림", "굴림체" and "System", and Wine's own interface font (captions,
# menus, message boxes, the open-file dialog), are drawn with the installed Nanum fonts
# (fonts-nanum), as a Korean Windows draws them with its Korean fonts. With no window manager on
# the X server, Wine draws the window frames and captions itself, as Windows does. Only this
# prefix is changed.
set -eu
wine=$1
key='HKCU\Software\Wine\Fonts\Replacements'
"$wine" reg add "$key" /v "굴림" /d "NanumGothic" /f >/dev/null 2>&1
"$wine" reg add "$key" /v "굴림체" /d "NanumGothicCoding" /f >/dev/null 2>&1
"$wine" reg add "$key" /v "System" /d "NanumGothic" /f >/dev/null 2>&1
"$wine" reg add "$key" /v "Tahoma" /d "NanumGothic" /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
