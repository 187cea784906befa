#!/usr/bin/env bash
# Writes the lists of functions that the links of the two programs lay out
# together (cmake/StartupOrder.cmake):
#   src/app/trackwright.order         the window program, from its start until
#                                     its window is first painted whole;
#   src/app/trackwright-discid.order  the companion over one TOC file.
# Run it after changes to what either start does; a stale list only costs
# memory and page faults, never correctness.
#
# Each program runs once under callgrind: the window in a private Xvfb with
# the sample disc in a virtual drive, as scripts/bench.sh runs it, until the
# X server has its first complete frame; the companion over the sample
# disc's first TOC line. Every function of the program callgrind saw running
# is listed, sorted by name so that a list changes only where the run does
# (the order among them matters little: together they are a few dozen pages).
# Usage: scripts/startup-order.sh (TW_BENCH_DIR as for scripts/bench.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TW_BENCH_DIR:-build-bench}

scripts/install-deps.sh bench
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target trackwright trackwright-discid bench_start_until_painted >/dev/null
bin=$(cd "$build/bin" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tw-order.XXXXXX")
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# functions PROFILE PROGRAM LIST: writes the functions of PROGRAM that the
# callgrind PROFILE saw running into LIST. fn= lines name a function whose
# cost follows, ob= the object it is in; both are compressed: "(N) name"
# defines N, "(N)" alone refers to it again.
functions() {
    awk -v program="$2" '
        function named(line, table,    id, rest) {
            id = line; sub(/\).*/, "", id); sub(/^\(/, "", id)
            rest = line; sub(/^\([0-9]+\) ?/, "", rest)
            if (rest != "") table[id] = rest
            return table[id]
        }
        /^ob=/ { object = named(substr($0, 4), objects); next }
        /^fn=/ { name = named(substr($0, 4), functions)
                 # code callgrind found no symbol for is named by its address,
                 # and "(below main)" is its name for what runs main
                 if (object == program && name !~ /^(0x|\()/ && !(name in seen)) { seen[name] = 1; print name } }
        /^cob=/ { named(substr($0, 5), objects); next }
        /^cfn=/ { named(substr($0, 5), functions); next }
    ' "$1" | LC_ALL=C sort >"$tmp/list"
    local count
    count=$(wc -l <"$tmp/list")
    [ "$count" -gt 50 ] || { echo "$3: only $count functions seen; not written" >&2; exit 1; }
    mv "$tmp/list" "$3"
    echo "$3: $count functions" >&2
}

# The companion over one TOC file.
sed -n '/^[0-9]/{p;q}' data/discs/sample.toc >"$tmp/sample.toc"
valgrind --tool=callgrind --demangle=no --log-file=/dev/null --callgrind-out-file="$tmp/companion.out" \
    "$bin/trackwright-discid" "$tmp/sample.toc" >/dev/null
functions "$tmp/companion.out" "$bin/trackwright-discid" src/app/trackwright-discid.order

# The window until its first complete frame.
. scripts/private_display.sh
private_display || exit 1
xvfb=$private_display_pid
export LANGUAGE=en LC_ALL=C HOME="$tmp" XDG_CONFIG_HOME="$tmp/.config"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# valgrind runs the program in the process it was started as, so the window's
# _NET_WM_PID is the one the tool spawned.
read -r pid _ < <("$bin/bench_start_until_painted" valgrind --tool=callgrind --demangle=no \
    --callgrind-out-file="$tmp/window.out" "$bin/trackwright")
[ -n "${pid:-}" ] || { echo "the window did not paint under callgrind" >&2; exit 1; }
kill -TERM "$pid" # callgrind writes its profile as the program ends
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
[ -s "$tmp/window.out" ] || { echo "callgrind wrote no profile of the window" >&2; exit 1; }
functions "$tmp/window.out" "$bin/trackwright" src/app/trackwright.order
