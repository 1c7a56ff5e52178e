#!/usr/bin/env bash
# The navlore executable's own options: command_line_test.sh NAVLORE [with-windows]
# --version and --help answer on standard output with exit 0; a usage error prints the usage on
# standard error, nothing on standard output, and exits 2. A script that is no regular file or
# that holds a line longer than 1 MiB never exits 0. With windows, the executable in the build
# folder finds the Qt host library beside itself.
set -uo pipefail
navlore=$1
windows=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Every run of navlore has per-user folders of its own, made for it and removed after (navlore.sh
# of the Windows build gives navlore.exe its own APPDATA the same way).
own_folders() {
    local home rc
    home=$(mktemp -d "$scratch/home.XXXXXX")
    XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config "$@"
    rc=$?
    rm -rf "$home"
    return $rc
}

# run ARGS...: sets code, out and err.
run() {
    run_in_env -- "$@"
}

# run_in_env ENV-ARGUMENTS... -- ARGS...: run with env's arguments (-u NAME, NAME=VALUE) first.
run_in_env() {
    local envargs=()
    while [ "$1" != -- ]; do
        envargs+=("$1")
        shift
    done
    shift
    own_folders env "${envargs[@]}" "$navlore" "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
    code=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

run --version
[ "$code" = 0 ] || fail "--version exits $code"
[ "$(head -n 1 <<<"$out")" = "Navlore 1.2" ] || fail "--version prints '$out'"
[ "$(wc -l <<<"$out")" = 2 ] || fail "--version does not name the toolkit: '$out'"

# --help and -h alike, in Korean: the player's options first, then the developers'.
for help in --help -h; do
    run $help
    [ "$code" = 0 ] || fail "$help exits $code"
    for option in "navlore [파일]" "--script 파일|-" "--snapshot 폴더" "--quit-on-paint [파일]" \
        "--version" "--help, -h" "플레이어용:" "개발자용:" "man -L ko navlore"; do
        [[ $out == *"$option"* ]] || fail "$help does not mention '$option'"
    done
    [ -z "$err" ] || fail "$help writes to standard error: $err"
    help_text=${out#*플레이어용:}
    players=${help_text%%개발자용:*}
    for option in "navlore [파일]" "--help, -h" "--version"; do
        [[ $players == *"$option"* ]] || fail "$help does not list '$option' among the player's options"
    done
    for option in "--script" "--snapshot" "--quit-on-paint"; do
        [[ $players != *"$option"* ]] || fail "$help lists '$option' among the player's options"
    done
    [ "$(head -n 1 <<<"$out")" = "사용법: navlore [파일]" ] || fail "$help starts with '$(head -n 1 <<<"$out")'"
done

for args in "--bogus" "-x" "--script" "--script a b" "--snapshot" "--version extra" \
    "--help extra" "-h extra" "one two"; do
    # shellcheck disable=SC2086
    run $args
    [ "$code" = 2 ] || fail "'$args' exits $code, not 2"
    [ -z "$out" ] || fail "'$args' writes to standard output: $out"
    [[ $err == *"사용법: navlore [파일]"* ]] || fail "'$args' prints no usage: $err"
done
run --bogus
[[ $err == *"--bogus"* ]] || fail "an unknown option is not named: $err"

# A script is read only from a regular file (or standard input): a FIFO is refused at once,
# without waiting for a writer, and so is a device; a script that cannot be read never exits 0.
# Under Wine (a navlore.sh in front of navlore.exe) the Unix special files are not Windows ones.
if [[ $navlore != *.sh ]]; then
    mkfifo "$scratch/fifo"
    ln -s /dev/zero "$scratch/zero"
    for script in /dev/zero "$scratch/zero" "$scratch/fifo" "$scratch"; do
        own_folders timeout 20 "$navlore" --script "$script" </dev/null >"$scratch/out" 2>"$scratch/err"
        code=$?
        [ "$code" = 2 ] || fail "--script $script exits $code, not 2"
        grep -q "cannot read script" "$scratch/err" || fail "--script $script says: $(cat "$scratch/err")"
    done
fi
# A line longer than 1 MiB on standard input is a line error.
head -c 3000000 /dev/zero | own_folders "$navlore" --script - >"$scratch/out" 2>"$scratch/err"
code=$?
[ "$code" = 1 ] || fail "a 3 MB line exits $code, not 1"
grep -q "line 1: the line is longer than 1 MiB" "$scratch/err" ||
    fail "a 3 MB line says: $(cat "$scratch/err")"

# Each run has per-user folders of its own: two runs name two backups folders, neither of them in
# the folders that the environment names (under Wine, the prefix's AppData\Roaming, which every
# program started there shares).
backups=()
for i in 1 2; do
    printf 'command 32775\n' | own_folders "$navlore" --script - >"$scratch/out" 2>"$scratch/err"
    path=$(sed -n 's/^{"event":"open-folder","path":"\(.*\)"}$/\1/p' "$scratch/out")
    [ -n "$path" ] || fail "the backups folder command says: $(cat "$scratch/out" "$scratch/err")"
    shared=${XDG_DATA_HOME:-${HOME:-/nonexistent}/.local/share}
    [[ $path != "$shared"/* && $path != *AppData\\\\Roaming* ]] ||
        fail "a run uses the environment's per-user folders: $path"
    backups+=("$path")
done
[ "${backups[0]}" != "${backups[1]}" ] || fail "two runs share the backups folder ${backups[0]}"

if [ "$windows" = with-windows ]; then
    QT_QPA_PLATFORM=offscreen run --snapshot "$scratch/shots"
    [ "$code" = 0 ] || fail "--snapshot exits $code: $err"
    [ -s "$scratch/shots/101.png" ] || fail "--snapshot wrote no 101.png"
    # A file that cannot be opened is told on standard error: no message box waits for a person
    # (the time limit only ends a run that would wait for ever).
    QT_QPA_PLATFORM=offscreen own_folders timeout 600 "$navlore" --snapshot "$scratch/shots2" \
        "$scratch/none.tm4" </dev/null >"$scratch/out" 2>"$scratch/err"
    code=$?
    [ "$code" != 124 ] || fail "--snapshot waits on the message about a file it cannot open"
    grep -q "열 수 없습니다" "$scratch/err" || fail "--snapshot does not tell its file: $(cat "$scratch/err")"
    [ -s "$scratch/shots2/101.png" ] || fail "--snapshot with a file it cannot open wrote no 101.png"

    # Without a display to open the windows on, one line says so and the exit status is 1: no
    # abort, nothing from the toolkit. The same when the display named cannot be reached.
    for display in "-u DISPLAY" "DISPLAY=:59999"; do
        # shellcheck disable=SC2086
        run_in_env -u WAYLAND_DISPLAY $display QT_QPA_PLATFORM= -- "$scratch/none.tm4"
        [ "$code" = 1 ] || fail "with $display navlore exits $code: $err"
        [ -z "$out" ] || fail "with $display navlore writes to standard output: $out"
        [ "$(wc -l <<<"$err")" = 1 ] || fail "with $display navlore writes more than one line: $err"
        [[ $err == "navlore: 창을 열 수 없습니다: "* ]] || fail "with $display navlore says '$err'"
    done
fi

[ "$failures" = 0 ]
