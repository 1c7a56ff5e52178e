#!/bin/sh
# Runs a command with an X server, a D-Bus session and an accessibility bus of its own, as a
# desktop session gives a screen reader; all of them end with the command.
#   atspi-session.sh COMMAND [ARGUMENT...]
# Xvfb picks a free display itself (-displayfd) and names it once it takes clients: two servers
# started at once elsewhere on the machine never take the same one. It never resets (-noreset):
# the accessibility bus launcher leaves the server as its first client, and a server that resets
# then refuses whoever connects meanwhile.
set -eu
dir=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
read -r display <"$dir/display" || true
if [ -z "${display:-}" ]; then
    cat "$dir/xvfb.log" >&2
    exit 1
fi
status=0
DISPLAY=":$display" dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    status=0
    "$@" || status=$?
    kill "$launcher" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    exit "$status"' atspi-session "$@" || status=$?
[ "$status" = 0 ] || { echo "Xvfb on :$display:" >&2; cat "$dir/xvfb.log" >&2; }
exit "$status"
