#!/usr/bin/env bash
# Builds the benchmarks and runs each beside its floor: ./bench/run.sh [Google Benchmark options]
#   navlore_bench_layouts    open and save of each game's save file / one read and one write
#   navlore_bench_processes  a script-mode session / /bin/true; start-up to the first paint /
#                            a bare Qt window, on the offscreen platform and under Xvfb
# Ends with a summary of every figure against its target; exits 1 when one is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
navlore_install_packages "${NAVLORE_BUILD_PACKAGES[@]}" libbenchmark-dev xvfb

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNAVLORE_BENCH=ON >/dev/null
cmake --build build-bench --target navlore navlore_qt navlore_bench_layouts \
    navlore_bench_processes navlore_bench_bare_window

# Qt wants a private runtime folder; a fresh one keeps both sides of the start-up run equal.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

# An X server of our own for the xcb start-up run, on the first free display from :90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
    "$(. /etc/os-release && echo "$PRETTY_NAME")"
status=0
build-bench/bench/navlore_bench_layouts "$@" || status=1
DISPLAY=":$display" build-bench/bench/navlore_bench_processes "$@" || status=1
exit $status
