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
    "$navlore" "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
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
fi

[ "$failures" = 0 ]
