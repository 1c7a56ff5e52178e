#!/usr/bin/env bash
# The navlore executable's own options: command_line_test.sh NAVLORE [with-windows]
# --version and --help answer on standard output with exit 0; a usage error prints the usage on
# standard error, nothing on standard output, and exits 2. With windows, the executable in the
# build folder finds the Qt host library beside itself.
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
    env "${envargs[@]}" "$navlore" "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
    code=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

run --version
[ "$code" = 0 ] || fail "--version exits $code"
[ "$(head -n 1 <<<"$out")" = "Navlore 1.2" ] || fail "--version prints '$out'"
[ "$(wc -l <<<"$out")" = 2 ] || fail "--version does not name the toolkit: '$out'"

run --help
[ "$code" = 0 ] || fail "--help exits $code"
for option in "navlore [파일]" "--script 파일|-" "--snapshot 폴더" "--quit-on-paint [파일]" \
    "--version" "--help"; do
    [[ $out == *"$option"* ]] || fail "--help does not mention '$option'"
done
[ -z "$err" ] || fail "--help writes to standard error: $err"

for args in "--bogus" "-x" "--script" "--script a b" "--snapshot" "--version extra" \
    "--help extra" "one two"; do
    # shellcheck disable=SC2086
    run $args
    [ "$code" = 2 ] || fail "'$args' exits $code, not 2"
    [ -z "$out" ] || fail "'$args' writes to standard output: $out"
    [[ $err == *"사용법: navlore [파일]"* ]] || fail "'$args' prints no usage: $err"
done
run --bogus
[[ $err == *"--bogus"* ]] || fail "an unknown option is not named: $err"

if [ "$windows" = with-windows ]; then
    QT_QPA_PLATFORM=offscreen run --snapshot "$scratch/shots"
    [ "$code" = 0 ] || fail "--snapshot exits $code: $err"
    [ -s "$scratch/shots/101.png" ] || fail "--snapshot wrote no 101.png"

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
