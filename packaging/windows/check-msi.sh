#!/usr/bin/env bash
# Checks the Windows installer under Wine, as a player installs it:
#   packaging/windows/check-msi.sh dist/navlore-<version>-win64.msi
# In a Wine prefix of its own (a fresh one in a scratch folder, never ~/.wine), in which .dat
# already belongs to another program:
#   - the MSI is per user: no ALLUSERS, and its summary says that it needs no elevation;
#   - `msiexec /i ... /qn` installs navlore.exe and 읽어보기.txt into
#     %LOCALAPPDATA%\Programs\Navlore and nothing else, the Start-menu shortcut "Navlore" to it,
#     the uninstall entry, and under HKCU\Software\Classes each game's ProgID with its command,
#     the saves' extensions' OpenWithProgids and the "Navlore로 열기" verbs, without any
#     extension's default (.dat's stays the other program's);
#   - each game's command, read from the registry with %1 replaced by a save, opens that save in
#     its editor (in windows, on Xvfb: the main window titled by the Tallomar 4 save, the
#     Tallomar 3 or Side Story editor over an untitled main window, and no other window);
#   - `msiexec /x ... /qn` removes the files, the folders, the shortcut, the uninstall entry and
#     every registry key and value that the installation added (HKEY_CURRENT_USER as it was
#     before, but for Windows Installer's own records);
#   - a newer MSI (the same files as version <version>.1, built here with make-msi.sh) replaces
#     the installed one: one uninstall entry, of the newer version, and its `msiexec /x` leaves
#     the prefix as it was.
# Wine's menu builder is off: nothing is written into the home folder's desktop menus.
set -euo pipefail
cd "$(dirname "$0")/../.."
msi=$(realpath "$1")
version=$(sed -n 's/^project(Navlore VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The home folder's user directories (Wine links the profile's Desktop and Documents to them)
# are the scratch folder's.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
mkdir -p "$HOME"
wine=$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "check-msi: $*" >&2
    exit 1
}
step() { echo "check-msi: $*"; }

# The MSI itself: per user (ALLUSERS not set; the summary's word count with bit 8, "elevated
# privileges are not required", beside bit 2, compressed) and the upgrade code of the source.
# msiinfo writes CR LF line ends.
properties=$(msiinfo export "$msi" Property | tr -d '\r')
grep -q '^ALLUSERS' <<<"$properties" && fail "the MSI sets ALLUSERS"
words=$(msiinfo suminfo "$msi" | tr -d '\r' | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ -n "$words" ] && [ $((words & 8)) = 8 ] || fail "the MSI asks for elevation (word count '$words')"
upgrade_code=$(sed -n 's/.*UpgradeCode="\([-0-9A-F]*\)".*/\1/p' packaging/windows/navlore.wxs)
grep -qx "UpgradeCode"$'\t'"{$upgrade_code}" <<<"$properties" ||
    fail "the MSI has not the upgrade code $upgrade_code"

# The prefix, as tools/wine-run.sh makes one (the Korean fonts for the windows).
step "making a Wine prefix"
"$wine" wineboot -i >/dev/null 2>&1 || true
sh tools/wine-prefix-setup.sh "$wine"
# .dat already belongs to another program, whose default must outlast Navlore.
"$wine" reg add 'HKCU\Software\Classes\.dat' /ve /d Other.DataFile /f >/dev/null
"$wine" reg add 'HKCU\Software\Classes\Other.DataFile\shell\open\command' /ve \
    /d '"C:\other\other.exe" "%1"' /f >/dev/null
"$wineserver" -w

# flat_registry KEY: every key under KEY as a line "[KEY]", every value as "[KEY]<tab>NAME=DATA",
# as reg export writes them (strings quoted, backslashes and quotes escaped).
flat_registry() {
    rm -f "$scratch/export.reg"
    "$wine" reg export "$1" "$scratch/export.reg" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$scratch/export.reg" | tr -d '\r' | sed -e :a -e '/\\$/N; s/\\\n *//; ta' |
        awk '/^\[/ { key = $0; print key; next } /^$/ || /^Windows Registry/ { next } { print key "\t" $0 }'
}
# HKEY_CURRENT_USER but for Windows Installer's own records of what it installed
# (Software\Microsoft\Installer, kept as Windows keeps them) and the state that Wine and its
# shell keep for any program that runs (Software\Wine, Explorer's key).
hkcu() {
    flat_registry HKCU | grep -v -e '^\[HKEY_CURRENT_USER\\Software\\Microsoft\\Installer' \
        -e '^\[HKEY_CURRENT_USER\\Software\\Wine' \
        -e '^\[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer' || true
}
files() { (cd "$WINEPREFIX/drive_c/users" && find . | LC_ALL=C sort); }
uninstall_entries() {
    for root in HKLM HKCU; do
        flat_registry "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
    done | awk -F '\t' '$2 == "\"DisplayName\"=\"Navlore\"" { print $1 }' | sort -u
}
hkcu >"$scratch/hkcu-before"
files >"$scratch/files-before"
winpath() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

step "msiexec /i $(basename "$msi")"
"$wine" msiexec /i "$(winpath "$msi")" /qn || fail "msiexec /i failed ($?)"
"$wineserver" -w

local_app_data=$("$wine" cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
app_data=$("$wine" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
folder_win="$local_app_data\\Programs\\Navlore"
folder=$("$wine" winepath -u "$folder_win" 2>/dev/null | tr -d '\r')
folder=${folder%/}
[ -d "$folder" ] || fail "no folder $folder_win"
listing=$(cd "$folder" && LC_ALL=C.UTF-8 find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$listing" = "./navlore.exe ./읽어보기.txt " ] || fail "$folder_win holds: $listing"
[ "$(head -c 3 "$folder/읽어보기.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
    grep -q "Navlore $version" "$folder/읽어보기.txt" || fail "읽어보기.txt is not the read-me"
said=$(cd "$folder" && "$wine" ./navlore.exe --version | tr -d '\r' | head -n 1)
[ "$said" = "Navlore $version" ] || fail "the installed navlore.exe --version says '$said'"

shortcut=$("$wine" winepath -u "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Navlore.lnk" \
    2>/dev/null | tr -d '\r')
[ -s "$shortcut" ] || fail "no Start-menu shortcut Navlore.lnk"
strings -a "$shortcut" | grep -qxF "$folder_win\\navlore.exe" ||
    fail "the shortcut does not start $folder_win\\navlore.exe"

entries=$(uninstall_entries)
[ "$(echo "$entries" | grep -c .)" = 1 ] || fail "uninstall entries of Navlore: '$entries'"
for root in HKLM HKCU; do flat_registry "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"; done |
    grep -qxF "$entries"$'\t'"\"DisplayVersion\"=\"$version\"" || fail "the uninstall entry is not of $version"

# The registry: every value the source writes, as written.
hkcu >"$scratch/hkcu-installed"
esc() { sed 's/\\/\\\\/g; s/"/\\"/g' <<<"$1"; }
classes='[HKEY_CURRENT_USER\Software\Classes'
command=$(esc "\"$folder_win\\navlore.exe\" \"%1\"")
icon=$(esc "\"$folder_win\\navlore.exe\",0")
expect() {
    grep -qxF "$1"$'\t'"$2" "$scratch/hkcu-installed" || fail "not in the registry: $1 $2"
}
declare -A progids=([tm4]=Navlore.Tallomar4Save [cds]=Navlore.Tallomar3Save [dat]=Navlore.SideStorySave)
declare -A types=([tm4]="Tallomar4 세이브파일" [cds]="Tallomar3 세이브파일" [dat]="Tallomar외전 세이브파일")
declare -A applies=([tm4]='System.FileName:~\"savedat?.tm4\"' [cds]='System.FileName:=\"savedata.cds\"'
    [dat]='System.FileName:=\"oejeon.dat\"')
for ext in tm4 cds dat; do
    progid=${progids[$ext]}
    expect "$classes\\$progid]" "@=\"${types[$ext]}\""
    expect "$classes\\$progid]" "\"FriendlyTypeName\"=\"${types[$ext]}\""
    expect "$classes\\$progid\\DefaultIcon]" "@=\"$icon\""
    expect "$classes\\$progid\\shell\\open]" '@="Navlore로 열기"'
    expect "$classes\\$progid\\shell\\open\\command]" "@=\"$command\""
    expect "$classes\\.$ext\\OpenWithProgids]" "\"$progid\"=\"\""
    verb="$classes\\SystemFileAssociations\\.$ext\\shell\\Navlore.Open"
    expect "$verb]" '"MUIVerb"="Navlore로 열기"'
    expect "$verb]" "\"AppliesTo\"=\"${applies[$ext]}\""
    expect "$verb]" "\"Icon\"=\"$icon\""
    expect "$verb\\command]" "@=\"$command\""
done
expect "$classes\\Applications\\navlore.exe]" '"FriendlyAppName"="Navlore"'
# No extension's default is Navlore's: .dat's is still the other program's, .tm4 and .cds have
# none.
expect "$classes\\.dat]" '@="Other.DataFile"'
grep -E "^\[HKEY_CURRENT_USER\\\\Software\\\\Classes\\\\\.(tm4|cds|dat)\]"$'\t''@=' "$scratch/hkcu-installed" |
    grep -v 'Other.DataFile' && fail "an extension's default was written"
# What the installation added to HKEY_CURRENT_USER beyond Windows Installer's records: the
# values above and the installer's key paths under HKCU\Software\Navlore\Installer, nothing else.
added=$(diff "$scratch/hkcu-before" "$scratch/hkcu-installed" | sed -n 's/^> //p' |
    grep -v -e "^\[HKEY_CURRENT_USER\\\\Software\\\\Classes\\\\\(Navlore\.\|\.tm4\|\.cds\|\.dat\\\\OpenWithProgids\|SystemFileAssociations\|Applications\(\]\|\\\\navlore.exe\]\)\)" \
        -e '^\[HKEY_CURRENT_USER\\Software\\Navlore\(\\Installer\)\?\]' || true)
[ -z "$added" ] || fail "the installation also added: $added"
diff "$scratch/hkcu-before" "$scratch/hkcu-installed" | grep -q '^<' &&
    fail "the installation changed: $(diff "$scratch/hkcu-before" "$scratch/hkcu-installed" | grep '^[<>]')"

# Each game's command, read from the registry, started with a save for %1 (as Explorer starts it
# for "Navlore로 열기"), in windows on an X server of its own: the save opens in its editor.
mkdir -p "$scratch/saves"
save_tm4=$scratch/saves/savedat1.tm4 save_cds=$scratch/saves/savedata.cds save_dat=$scratch/saves/oejeon.dat
# A Tallomar 4 save of the first protagonist (the signature 0xCE 0x9B at offset 20), a Tallomar 3
# save, and a Side Story save whose start marker (offset 13) says the first protagonist; every
# other byte zero, each of its game's smallest size (formats/).
head -c 33037 /dev/zero >"$save_tm4"
printf '\xce\x9b' | dd of="$save_tm4" bs=1 seek=20 conv=notrunc 2>/dev/null
head -c 19780 /dev/zero >"$save_cds"
head -c 17186 /dev/zero >"$save_dat"
printf '\x08' | dd of="$save_dat" bs=1 seek=13 conv=notrunc 2>/dev/null
declare -A saves=([tm4]=$save_tm4 [cds]=$save_cds [dat]=$save_dat)
# The windows each save opens: the main window and, for the dialog editors, the editor on it.
declare -A windows=([tm4]="savedat1.tm4 - Tallomar 에디터" [cds]="Tallomar3 에디터|제목없음 - Tallomar 에디터"
    [dat]="Tallomar 외전|제목없음 - Tallomar 에디터")
for ext in tm4 cds dat; do
    line=$(grep -F "$classes\\${progids[$ext]}\\shell\\open\\command]"$'\t''@=' "$scratch/hkcu-installed")
    # The value as Windows holds it: reg export's escapes undone.
    value=$(sed 's/^[^\t]*\t@="//; s/"$//; s/\\"/"/g; s/\\\\/\\/g' <<<"$line")
    value=${value//%1/$(winpath "${saves[$ext]}")}
    [[ $value =~ ^\"([^\"]+)\"\ \"([^\"]+)\"$ ]] || fail "the command is not \"EXE\" \"%1\": $value"
    exe=${BASH_REMATCH[1]} argument=${BASH_REMATCH[2]}
    [ "$exe" = "$folder_win\\navlore.exe" ] || fail "the .$ext command starts $exe"
    # A server that a console run left lingers with a desktop without a display.
    "$wineserver" -k 2>/dev/null || true
    expected=${windows[$ext]}
    shown=$(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash -c '
        "$1" "$2" "$3" >/dev/null 2>&1 &
        want=$(tr "|" "\n" <<<"$4" | LC_ALL=C sort)
        for _ in $(seq 1 360); do
            sleep 0.5
            # The top-level windows of navlore.exe by their titles (Wine names each X window so).
            got=$(xwininfo -root -children 2>/dev/null | sed -n "s/^ *0x[0-9a-f]* \"\(.*\)\": (\"navlore.exe\".*/\1/p" |
                grep -vx "Default IME" | LC_ALL=C sort)
            [ "$got" = "$want" ] && sleep 1 && break
        done
        xwininfo -root -children 2>/dev/null | sed -n "s/^ *0x[0-9a-f]* \"\(.*\)\": (\"navlore.exe\".*/\1/p" |
            grep -vx "Default IME" | LC_ALL=C sort | tr "\n" "|"
        "$5" -k 2>/dev/null || true
        wait' bash "$wine" "$exe" "$argument" "$expected" "$wineserver")
    want=$(tr '|' '\n' <<<"$expected" | LC_ALL=C sort | tr '\n' '|')
    [ "$shown" = "$want" ] || fail "${saves[$ext]##*/} through the association showed '$shown', not '$want'"
    step "${saves[$ext]##*/} through the association: ${shown%|}"
done

step "msiexec /x $(basename "$msi")"
"$wine" msiexec /x "$(winpath "$msi")" /qn || fail "msiexec /x failed ($?)"
"$wineserver" -w
check_removed() {
    [ ! -e "$folder" ] || fail "$1: $folder_win is still there"
    [ ! -e "$shortcut" ] || fail "$1: the shortcut is still there"
    [ -z "$(uninstall_entries)" ] || fail "$1: the uninstall entry is still there"
    # Only Windows Installer's own records of the product (its per-user Installer folder, where
    # Windows keeps the icon it shows) and the player's own data, which navlore.exe wrote when it
    # ran (%APPDATA%\Navlore, its settings), may differ: an uninstaller leaves a player's data.
    local left
    left=$(diff "$scratch/files-before" <(files) | grep '^[<>]' |
        grep -v -e '/AppData/Roaming/Microsoft/Installer' -e '/AppData/Roaming/Navlore' || true)
    [ -z "$left" ] || fail "$1: files differ from before the installation: $left"
    left=$(diff "$scratch/hkcu-before" <(hkcu) | grep '^[<>]' || true)
    [ -z "$left" ] || fail "$1: HKEY_CURRENT_USER differs from before the installation: $left"
}
check_removed "after msiexec /x"
step "everything it added is gone; .dat is still Other.DataFile's"

# A newer version replaces the installed one (MajorUpgrade): the same files as version
# <version>.1, with navlore.exe's own icon.
step "an upgrade to $version.1"
mkdir -p "$scratch/newer"
cp "$msi" "$scratch/older.msi"
(cd "$scratch/newer" && msiextract "$scratch/older.msi" >/dev/null)
stage=$(dirname "$(find "$scratch/newer" -name navlore.exe)")
wrestool -x -t 14 "$stage/navlore.exe" >"$scratch/navlore.ico"
packaging/windows/make-msi.sh "$stage" "$version.1" "$scratch/navlore.ico" "$scratch/newer.msi"
"$wine" msiexec /i "$(winpath "$scratch/older.msi")" /qn || fail "msiexec /i (again) failed"
"$wine" msiexec /i "$(winpath "$scratch/newer.msi")" /qn || fail "msiexec /i of $version.1 failed"
"$wineserver" -w
entries=$(uninstall_entries)
[ "$(echo "$entries" | grep -c .)" = 1 ] || fail "after the upgrade, uninstall entries: '$entries'"
for root in HKLM HKCU; do flat_registry "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"; done |
    grep -qxF "$entries"$'\t'"\"DisplayVersion\"=\"$version.1\"" || fail "the entry is not of $version.1"
[ -s "$folder/navlore.exe" ] || fail "no navlore.exe after the upgrade"
"$wine" msiexec /x "$(winpath "$scratch/newer.msi")" /qn || fail "msiexec /x of $version.1 failed"
"$wineserver" -w
check_removed "after the upgrade's msiexec /x"
echo "check-msi: $(basename "$msi") passes"
