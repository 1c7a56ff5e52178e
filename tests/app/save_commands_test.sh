#!/usr/bin/env bash
# The command line for saves, run as the program: save_commands_test.sh NAVLORE MAKE_SAVE README
# Its JSON reads back in Python's json module with the values that show and set give; show piped
# into apply leaves a save as it was; set saves as an editor does (a backup first); every exit
# status of the README's table; no display needed; the README's field list is navlore fields'.
set -uo pipefail
navlore=$1
make_save=$2
readme=$3
# navlore.sh (the Windows build under Wine) runs navlore.exe with per-user folders of its own.
wine=
[[ $navlore == *navlore.sh ]] && wine=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Per-user folders of the test's own; no display, so that nothing may try a window.
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
unset DISPLAY WAYLAND_DISPLAY

# run ARGS...: sets code, out and err (standard input from $input when set).
run() {
    "$navlore" "$@" <"${input:-/dev/null}" >"$scratch/out" 2>"$scratch/err"
    code=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

declare -A names=([tm4]=savedat1.tm4 [tm3]=savedata.cds [sidestory]=oejeon.dat)
# A number field of each game that takes 7 and 8.
declare -A numbers=([tm4]=protagonist.money [tm3]=protagonist.savings [sidestory]=protagonist.age)
for game in tm4 tm3 sidestory; do
    mkdir -p "$scratch/$game" "$scratch/$game-copy"
    save=$scratch/$game/${names[$game]}
    "$make_save" "$game" 11 "$save" || fail "$game: make_save"
    cp "$save" "$scratch/$game-copy/"

    # show --json: every field with an ASCII name, a label and a number or a string.
    run show "$save" --json
    [ "$code" = 0 ] || fail "$game: show --json exits $code: $err"
    python3 -c '
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
assert data["game"] == sys.argv[2], data["game"]
assert data["fields"], "no fields"
for f in data["fields"]:
    assert f["name"].isascii() and f["label"], f
    assert isinstance(f["value"], (int, str)), f
' "$scratch/out" "$game" || fail "$game: show --json does not read back"

    # Piped into apply: no byte changes, and no backup is made of a save that nothing changes.
    "$navlore" show "$save" --json | "$navlore" apply "$save" - 2>"$scratch/err"
    [ "$?" = 0 ] || fail "$game: show | apply: $(cat "$scratch/err")"
    cmp -s "$save" "$scratch/$game-copy/${names[$game]}" || fail "$game: show | apply changed the save"
    [ ! -e "$XDG_DATA_HOME/navlore/backups" ] || fail "$game: a backup of a save with nothing to write"
    # (Under Wine the program's folders are its own, made and removed by navlore.sh.)

    # set one field: diff --json names it with the old and the new value; the backup is there.
    name=${numbers[$game]}
    old=$(python3 -c '
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
print([f["value"] for f in data["fields"] if f["name"] == sys.argv[2]][0])
' "$scratch/out" "$name")
    new=$(( old == 7 ? 8 : 7 ))
    run set "$save" "$name=$new"
    [ "$code" = 0 ] || fail "$game: set $name=$new exits $code: $err"
    [ -n "$wine" ] || ls "$XDG_DATA_HOME/navlore/backups/"*/"${names[$game]}".*.bak >/dev/null 2>&1 ||
        fail "$game: set made no backup"
    run diff "$scratch/$game-copy/${names[$game]}" "$save" --json
    [ "$code" = 1 ] || fail "$game: diff of differing saves exits $code: $err"
    python3 -c '
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
fields = [(f["name"], f["old"], f["new"]) for f in data["fields"]]
assert fields == [(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))], fields
assert data["otherBytes"] == 0, data["otherBytes"]
' "$scratch/out" "$name" "$old" "$new" || fail "$game: diff --json after set: $out"
    rm -rf "$XDG_DATA_HOME/navlore/backups"
done

# A choice is set by the text its radio button shows; show prints its number with that text.
save=$scratch/tm4/savedat1.tm4
run set "$save" "items[1].owned=예"
[ "$code" = 0 ] || fail "set items[1].owned=예 exits $code: $err"
run show "$save"
grep -qxF "$(printf 'items[1].owned\t4 (예)\t아이템 1 · 보유')" "$scratch/out" ||
    fail "show prints the item's choice as: $(grep -F 'items[1].' "$scratch/out")"
rm -rf "$XDG_DATA_HOME/navlore/backups"

# Exit statuses. A refused value: the editor's reason, and the save as it was.
save=$scratch/tm4/savedat1.tm4
cp "$save" "$scratch/before"
head -c 40000 /dev/zero >"$scratch/unknown.bin"
for case in "4|set|$save|characters[1].vitality=101|0와(과) 100 사이의 정수를 입력하십시오." \
    "4|set|$save|protagonist.money=abc|정수를 입력하십시오." \
    "4|set|$save|no.such.field=1|알 수 없는 항목입니다" \
    "2|set|$save|money|이름=값이 아닙니다" \
    "2|show|$save|--frobnicate|알 수 없는 옵션입니다" \
    "2|show|$save|--game|--game 다음에" \
    "2|diff|$save|$scratch/tm3/savedata.cds|같은 게임의 세이브파일이 아닙니다" \
    "3|show|$scratch/missing.tm4||Tallomar4 세이브파일을 열 수 없습니다." \
    "3|show|$scratch/unknown.bin||어느 게임의 세이브파일인지 알 수 없습니다" \
    "2|show|$scratch/tm3/savedata.cds|--game=tm4|알 수 없는 옵션입니다"; do
    IFS='|' read -r want command file arg message <<<"$case"
    if [ -n "$arg" ]; then run "$command" "$file" "$arg"; else run "$command" "$file"; fi
    [ "$code" = "$want" ] || fail "$command $file $arg exits $code, not $want"
    [[ $err == *"$message"* ]] || fail "$command $file $arg says '$err'"
    cmp -s "$save" "$scratch/before" || fail "$command $file $arg changed the save"
done
run show "$scratch/tm3/savedata.cds" --game tm4
[ "$code" = 3 ] || fail "a Tallomar 3 save read as Tallomar 4 exits $code"
printf '{"fields": [' >"$scratch/bad.json"
input=$scratch/bad.json run apply "$save" -
[ "$code" = 2 ] && [[ $err == *"JSON이 아닙니다"* ]] || fail "apply of broken JSON: $code '$err'"
printf '{"game":"tm3","fields":[]}' >"$scratch/other.json"
run apply "$save" "$scratch/other.json"
[ "$code" = 2 ] || fail "apply of another game's changes exits $code"
cmp -s "$save" "$scratch/before" || fail "a refused apply changed the save"

# The README lists the field names exactly as navlore fields prints them.
run fields
[ "$code" = 0 ] || fail "fields exits $code"
listed=$(sed -n '/^<!-- navlore fields -->$/,/^<!-- end of navlore fields -->$/p' "$readme" |
    sed '1d;$d')
[ "$listed" = "$out" ] || fail "the README's field list is not navlore fields' output:
$(diff <(echo "$listed") <(echo "$out") | head -20)"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "save commands: all checks passed"
