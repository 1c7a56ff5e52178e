#!/usr/bin/env bash
# Checks a Debian package of Navlore as a player's machine would see it:
#   packaging/check-deb.sh dist/navlore_<version>-1_amd64.deb
# The desktop entry and the metainfo pass their validators, lintian finds no error, and the
# package unpacked into a scratch folder runs from there, loading its own Qt host library.
set -euo pipefail
deb=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "check-deb: $*" >&2
    exit 1
}

dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
for file in usr/bin/navlore usr/share/applications/navlore.desktop \
    usr/share/icons/hicolor/scalable/apps/navlore.svg \
    usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/navlore.png \
    usr/share/man/man1/navlore.1.gz usr/share/man/ko/man1/navlore.1.gz \
    usr/share/doc/navlore/copyright; do
    [ -f "$root/$file" ] || fail "$file is missing"
done
host=$(cd "$root" && find usr/lib -name libnavlore_qt.so)
[ -n "$host" ] || fail "the Qt host library is missing"

desktop-file-validate "$root/usr/share/applications/navlore.desktop"
grep -q '^Exec=navlore %f$' "$root/usr/share/applications/navlore.desktop" ||
    fail "the desktop entry does not pass a file to navlore"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml

# The libraries come from dpkg-shlibdeps: the Qt host's and the executable's.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libicu72 libstdc++6; do
    [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done

# Warnings are shown, errors fail.
report=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian reports errors: $report"
grep -v '^running with root privileges' <<<"$report" || true

version=$("$root/usr/bin/navlore" --version | head -n 1)
[ "$version" = "Navlore 1.2" ] || fail "navlore --version says '$version'"

out=$(printf 'command 57664\nshow\nkey enter\n' | "$root/usr/bin/navlore" --script -)
[[ $out == *'{"event":"dialog","id":100,"state":"closed"}'* ]] ||
    fail "the script session from the unpacked package went wrong: $out"

# Windows need the host library: a snapshot of the main window shows it was found where the
# package put it. The executable is the only one on the path to it.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/navlore" --snapshot "$scratch/shots" >/dev/null 2>&1 ||
    fail "navlore --snapshot from the unpacked package failed"
[ -s "$scratch/shots/101.png" ] || fail "no snapshot of the main window"
echo "check-deb: $(basename "$deb") passes"
