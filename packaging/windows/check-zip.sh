#!/usr/bin/env bash
# Checks the Windows zip as a player gets it:
#   packaging/windows/check-zip.sh dist/navlore-<version>-win64.zip [WINEPREFIX]
# Unzipped into an empty folder, it holds navlore-<version>/navlore.exe and the Korean read-me
# (읽어보기.txt: UTF-8 with a byte order mark and CR LF line ends) and nothing else; navlore.exe
# carries its icon, version and manifest, and under Wine (in WINEPREFIX, build-win's windowed
# prefix by default) it says its version, runs a script session, and starts in windows and writes
# a snapshot of every window.
set -euo pipefail
cd "$(dirname "$0")/../.."
zip=$(realpath "$1")
prefix=$(realpath -m "${2:-build-win/wineprefix-windows}")
version=$(sed -n 's/^project(Navlore VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "check-zip: $*" >&2
    exit 1
}

mkdir "$scratch/player"
(cd "$scratch/player" && LC_ALL=C.UTF-8 cmake -E tar xf "$zip")
dir=$scratch/player/navlore-$version
listing=$(cd "$scratch/player" && LC_ALL=C.UTF-8 find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$listing" = "./navlore-$version ./navlore-$version/navlore.exe ./navlore-$version/읽어보기.txt " ] ||
    fail "the zip holds: $listing"

readme=$dir/읽어보기.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "읽어보기.txt has no byte order mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "읽어보기.txt is not UTF-8"
lf=$(tr -cd '\n' <"$readme" | wc -c)
crlf=$(grep -c $'\r$' "$readme" || true)
[ "$lf" -gt 0 ] && [ "$lf" = "$crlf" ] || fail "읽어보기.txt has lines without CR LF"
grep -q "Navlore $version" "$readme" || fail "읽어보기.txt does not name Navlore $version"

tools/check-windows-resources.sh "$dir/navlore.exe" >/dev/null

# Under Wine, from the folder it was unzipped to.
cd "$dir"
run() { "$OLDPWD/tools/wine-run.sh" "$prefix" ./navlore.exe "$@"; }
said=$(run --version | tr -d '\r' | head -n 1)
[ "$said" = "Navlore $version" ] || fail "navlore.exe --version says '$said'"
out=$(printf 'command 57664\nshow\nkey enter\n' | run --script -)
[[ $out == *'{"event":"dialog","id":100,"state":"closed"}'* ]] ||
    fail "the script session went wrong: $out"
"$OLDPWD/tools/wine-windows.sh" "$prefix" ./navlore.exe --snapshot shots >/dev/null 2>&1 ||
    fail "navlore.exe --snapshot failed"
for shot in 100 101 101-city 139 140 141 142 143; do
    [ -s "shots/$shot.png" ] || fail "no snapshot $shot.png"
done
echo "check-zip: $(basename "$zip") passes"
