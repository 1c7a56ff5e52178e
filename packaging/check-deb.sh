#!/usr/bin/env bash
# Checks a Debian package of Navlore as a player's machine would see it:
#   packaging/check-deb.sh dist/navlore_<version>-1_amd64.deb
# The desktop entry and the metainfo pass their validators, the saves' MIME types open with
# Navlore, lintian finds no error, and the package unpacked into a scratch folder runs from there,
# loading its own Qt host library.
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
for file in usr/bin/navlore usr/share/applications/navlore.desktop usr/share/mime/packages/navlore.xml \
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

# Each game's save, by its name, is our type, and Navlore opens it: the MIME database and the
# desktop entries' cache made from the package's files as dpkg's triggers make them on install,
# asked through xdg-mime as a file manager asks (no desktop: XDG_DATA_DIRS decides). A .dat of
# another program stays what it was.
xdg() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_DIRS="$root/usr/share:/usr/share" \
        XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" "$@"
}
xdg update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"
mkdir "$scratch/saves"
for save in savedat1.tm4:application/x-tallomar4-save SAVEDAT0.TM4:application/x-tallomar4-save \
    savedata.cds:application/x-tallomar3-save oejeon.dat:application/x-tallomar-sidestory-save \
    other.dat:application/octet-stream; do
    name=${save%%:*}
    head -c 64 /dev/zero >"$scratch/saves/$name"
    type=$(xdg xdg-mime query filetype "$scratch/saves/$name")
    [ "$type" = "${save#*:}" ] || fail "$name is of type '$type', not ${save#*:}"
    opener=$(xdg xdg-mime query default "$type")
    if [ "$name" = other.dat ]; then
        [ "$opener" != navlore.desktop ] || fail "navlore took $type"
    else
        [ "$opener" = navlore.desktop ] || fail "$type opens with '$opener', not navlore.desktop"
    fi
done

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
