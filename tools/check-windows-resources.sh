#!/usr/bin/env bash
# Checks the Windows resources built into an executable (hosts/win32/navlore-win32.rc), as
# Explorer and the system loader read them:
#   tools/check-windows-resources.sh navlore.exe
# the icon in every size from 16 to 256 pixels, the version (product Navlore, the project's
# version, Korean and English texts) and the application manifest with its settings.
set -euo pipefail
exe=$1
version=${NAVLORE_EXPECTED_VERSION:-$(sed -n 's/^project(Navlore VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "$0")/../CMakeLists.txt")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$exe: $*" >&2
    exit 1
}

list=$(wrestool -l "$exe" 2>&1) || fail "wrestool cannot read it: $list"
for type in 3 14 16 24; do # RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST
    grep -q -- "--type=$type " <<<"$list" || fail "no resource of type $type in:"$'\n'"$list"
done

# The icon group Explorer shows: the first one, with every size Windows asks for.
wrestool -x --type=14 -o "$work/icon.ico" "$exe"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*--bit-depth=32.*/\1/p' |
    sort -n | tr '\n' ' ')
for size in 16 20 24 32 40 48 64 256; do
    grep -qw "$size" <<<"$sizes" || fail "no ${size}x$size 32-bit icon (sizes: $sizes)"
done

# The version resource's strings are UTF-16: read as UTF-8 with the zero bytes of ASCII gone.
wrestool -x --raw --type=16 -o "$work/version.bin" "$exe"
strings=$(iconv -f UTF-16LE -t UTF-8 -c "$work/version.bin" | tr '\0' '\n')
for want in 041204b0 040904b0 ProductName Navlore "$version" navlore.exe \
    "Tallomar 세이브파일 에디터" "Tallomar save editor"; do
    grep -qF -- "$want" <<<"$strings" || fail "the version resource lacks \"$want\""
done
major=${version%%.*}
minor=${version#*.}
# VS_FIXEDFILEINFO: the signature, then the file version as two DWORDs (minor, major in the
# first; then build and revision).
od -An -tx1 -v "$work/version.bin" | tr -d ' \n' >"$work/version.hex"
printf -v fixed 'bd04effe00000100%02x00%02x0000000000' "$minor" "$major"
grep -q "$fixed" "$work/version.hex" || fail "the file version is not $version.0.0"

# The manifest: Common Controls 6, per-monitor DPI awareness (v2, with the older setting beside
# it), long paths, Windows 7 to 11, asInvoker.
wrestool -x --raw --type=24 -o "$work/manifest.xml" "$exe"
for want in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '>PerMonitorV2, PerMonitor</dpiAwareness>' '>true/pm</dpiAware>' \
    '>true</longPathAware>' 'level="asInvoker"' \
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' \
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    grep -qF -- "$want" "$work/manifest.xml" || fail "the manifest lacks $want"
done
echo "$exe: icon ($sizes), version $version (Korean, English), manifest: all present"
