#!/usr/bin/env bash
# Measures what Trackwright costs against what it cannot cost less than, side
# by side in one run: the window against a plain Qt 6 Widgets form with the
# same widgets, a bare window and a window with one label (idle CPU ticks,
# start-up to the first complete frame, memory at that frame, the frames of
# the first second), the window's offer of a lookup against the companion's
# same requests, the companion against a small C program over libdiscid (one
# TOC file a process, and batches), and the commands a read of a ready disc
# sends.
# The two sides of each figure alternate; each ratio is printed as its
# median, minimum and maximum over the rounds.
#
# A benchmark, not a test: nothing here passes or fails, and CI does not run
# it. Usage: scripts/bench.sh [ROUNDS] (default 5; BENCH_IDLE_SECONDS=20).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-5}
idle_seconds=${BENCH_IDLE_SECONDS:-20}
build=${TW_BENCH_DIR:-build-bench}

scripts/install-deps.sh bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=ON >/dev/null
cmake --build "$build" >/dev/null
bin=$(cd "$build/bin" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tw-bench.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# ---- helpers -----------------------------------------------------------------

# median, min and max of the numbers on standard input
stats() { sort -g | awk '{v[NR] = $1} END {
    if (NR == 0) { print "- - -"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.3f %.3f\n", m, v[1], v[NR] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", (b > 0 ? a / b : 0) }'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# A private X display without a window manager and without input.
. scripts/private_display.sh
private_display || exit 1
pids+=("$private_display_pid")

# Both windows run with the same environment; Trackwright with its icon
# beside it (the sample disc in a virtual drive).
export LANGUAGE=en LC_ALL=C HOME="$tmp" XDG_CONFIG_HOME="$tmp/.config"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# start_painted [--watch MS|--key KEYSYM] PROGRAM [ARG...]: starts it and waits
# until the server has its window's first complete frame (DAMAGE events, no
# polling; bench/start_until_painted.cpp); prints what that tool prints.
start_painted() {
    local out
    out=$("$bin/bench_start_until_painted" "$@" || true)
    local pid=${out%% *}
    if [ -z "$out" ] || [ -z "$pid" ]; then
        echo "${*: -1} did not paint a window" >&2
        return 1
    fi
    pids+=("$pid")
    echo "$out"
}
# stop PID: ends it and waits until it is gone (it is not this shell's child).
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.01; done
}
# pair SIDE_A SIDE_B COLUMN: per round, column of A over column of B.
pair() { paste -d' ' "$tmp/win.$1" "$tmp/win.$2" | awk -v c="$3" '{n = NF / 2; print ($(c + n) > 0 ? $c / $(c + n) : 0)}'; }
column() { awk -v c="$2" '{print $c}' "$tmp/win.$1"; }

# ---- the window --------------------------------------------------------------

# Each side: start-up to its map and to its first complete frame, the
# resident and proportional set sizes at that frame, the frames and partial
# drawings of its first second, then its CPU ticks while idle. Columns of
# win.SIDE: map_ms paint_ms rss_kb pss_kb frames partial idle_ticks.
sides=(tw form bare label)
for side in "${sides[@]}"; do : >"$tmp/win.$side"; done
echo "Window: $rounds rounds of ${sides[*]}, idle ${idle_seconds}s each ..." >&2
for r in $(seq "$rounds"); do
    for side in "${sides[@]}"; do
        program=("$bin/trackwright")
        [ "$side" = form ] && program=("$bin/bench_widget_form")
        [ "$side" = bare ] && program=("$bin/bench_bare_window")
        [ "$side" = label ] && program=("$bin/bench_bare_window" --label)
        { read -r pid map_ms paint_ms rss pss && read -r _ frames partial; } < <(start_painted --watch 1000 "${program[@]}")
        before=$(cpu_ticks "$pid")
        sleep "$idle_seconds"
        echo "$map_ms $paint_ms $rss $pss $frames $partial $(($(cpu_ticks "$pid") - before))" >>"$tmp/win.$side"
        stop "$pid"
    done
done

# ---- the lookup ----------------------------------------------------------------

# From the key of "Read in CD!" to the offer of the loopback server's answer
# painted whole, in a window that has been idle for a second, against the
# companion asking the same two requests of the same server (its start-up
# included); both ask gnudb only, so nothing leaves the machine. Each round
# a fresh window over an empty database.
lookup="$tmp/lookup"
mkdir -p "$lookup/app"
cp "$bin/trackwright" "$lookup/app/trackwright" # its settings beside it
"$bin/bench_cddb_server" tests/lookup/fixtures/exact "$lookup/port" "$lookup/requests" &
pids+=($!)
for _ in $(seq 100); do [ -s "$lookup/port" ] && break; sleep 0.05; done
url="http://127.0.0.1:$(cat "$lookup/port")/~cddb/cddb.cgi"
companion_lookup=("$bin/trackwright-discid" --lookup --source=gnudb --xmcd=standard --email bench@example.org --server "$url" data/discs/sample.toc)
: >"$tmp/lookup_window" && : >"$tmp/lookup_companion" && : >"$tmp/lookup_over"
echo "Lookup: $rounds rounds of a window's offer and 20 companion runs ..." >&2
for r in $(seq "$rounds"); do
    rm -rf "$lookup/db" && mkdir -p "$lookup/db"
    printf '%s\n' "DEVICENAME=$PWD/data/discs/sample.toc" UNITNUMBER=0 "DBASEPATHNAME=$lookup/db" HELPVIEWER=true \
        "CDDBSERVER=$url" CDDBEMAIL=bench@example.org CDDBTIMEOUT=60 MBLOOKUP=NO >"$lookup/app/trackwright.info"
    : >"$lookup/requests"
    { read -r pid _ && read -r _ _ offer_ms; } < <(start_painted --key 0x72 "$lookup/app/trackwright")
    stop "$pid"
    [ "$(grep -c 'cmd=cddb+\(query\|read\)' "$lookup/requests")" = 2 ] ||
        { echo "the window did not make one query and one read" >&2; exit 1; }
    hyperfine -N --style none --warmup 3 --runs 20 --export-csv "$tmp/l.csv" "${companion_lookup[*]}" >/dev/null 2>&1
    companion_ms=$(awk -F, 'NR == 2 {print $4 * 1000}' "$tmp/l.csv") # the median
    echo "$offer_ms" >>"$tmp/lookup_window"
    echo "$companion_ms" >>"$tmp/lookup_companion"
    awk -v a="$offer_ms" -v b="$companion_ms" 'BEGIN {print a - b}' >>"$tmp/lookup_over"
done
"${companion_lookup[@]}" | grep -q '^DTITLE=' || { echo "the companion's lookup printed no entry" >&2; exit 1; }

# ---- the companion -----------------------------------------------------------

mkdir -p "$tmp/tocs"
sed -n '/^[0-9]/{p;q}' data/discs/sample.toc >"$tmp/sample.toc"
# 1000 different discs of 1 to 99 tracks, each under 80 minutes
awk 'BEGIN { srand(15); for (d = 0; d < 1000; ++d) {
    n = 1 + int(rand() * 99); at = 150; line = ""
    for (t = 0; t < n; ++t) { line = line " " at; at += 300 + int(rand() * (340000 / n - 300)) }
    printf "1 %d %d%s\n", n, at, line > sprintf("'"$tmp"'/tocs/%04d.toc", d) } }'
tocs=("$tmp"/tocs/*.toc)

# the two must agree before their times mean anything
cmp <("$bin/trackwright-discid" "$tmp/sample.toc") <("$bin/bench_libdiscid" "$tmp/sample.toc") >/dev/null ||
    { echo "trackwright-discid and the libdiscid program disagree" >&2; exit 1; }
cmp <("$bin/trackwright-discid" "${tocs[@]}") <("$bin/bench_libdiscid" "${tocs[@]}") >/dev/null ||
    { echo "batch mode and the libdiscid program disagree" >&2; exit 1; }

# hyperfine_csv OUT RUNS COMMAND...: mean wall and user+system seconds of each command
hyperfine_csv() {
    local out=$1 runs=$2
    shift 2
    hyperfine -N --style none --warmup 5 --runs "$runs" --export-csv "$out" "$@" >/dev/null 2>&1
}
field() { awk -F, -v row="$2" -v col="$3" 'NR == row + 1 {print $col}' "$1"; } # 2 mean, 5 user, 6 system

: >"$tmp/single_wall" && : >"$tmp/single_cpu" && : >"$tmp/batch_wall" && : >"$tmp/batch_cpu"
echo "Companion: $rounds rounds of 200 processes each in turns, and 1000 TOC files ..." >&2
for r in $(seq "$rounds"); do
    # 200 processes of each, in strict turns (bench/alternate_runs.cpp)
    read -r tw_wall tw_cpu ref_wall ref_cpu < <("$bin/bench_alternate_runs" 200 \
        "$bin/trackwright-discid" "$tmp/sample.toc" -- "$bin/bench_libdiscid" "$tmp/sample.toc")
    ratio "$tw_wall" "$ref_wall" >>"$tmp/single_wall"
    ratio "$tw_cpu" "$ref_cpu" >>"$tmp/single_cpu"

    # 1000 TOC files in one run against the libdiscid program run 1000 times
    hyperfine_csv "$tmp/b.csv" 5 "$bin/trackwright-discid ${tocs[*]}"
    batch_wall=$(field "$tmp/b.csv" 1 2)
    batch_cpu=$(awk -v u="$(field "$tmp/b.csv" 1 5)" -v s="$(field "$tmp/b.csv" 1 6)" 'BEGIN {print u + s}')
    ratio "$batch_wall" "$(awk -v t="$ref_wall" 'BEGIN {print 1000 * t}')" >>"$tmp/batch_wall"
    ratio "$batch_cpu" "$(awk -v t="$ref_cpu" 'BEGIN {print 1000 * t}')" >>"$tmp/batch_cpu"
    echo "$tw_wall $ref_wall $tw_cpu $ref_cpu $batch_wall $batch_cpu" >>"$tmp/companion_raw"
done

# ---- the batch against libdiscid on the same files -----------------------------

# 10 000 discs, each program reading all of them in one process; names
# relative to their folder so that one command line holds them all.
mkdir -p "$tmp/batch"
awk 'BEGIN { srand(16); for (d = 0; d < 10000; ++d) {
    n = 1 + int(rand() * 99); at = 150; line = ""
    for (t = 0; t < n; ++t) { line = line " " at; at += 300 + int(rand() * (340000 / n - 300)) }
    printf "1 %d %d%s\n", n, at, line > sprintf("'"$tmp"'/batch/%05d.toc", d) } }'
: >"$tmp/same_cpu"
echo "Batch: $rounds rounds of 10000 TOC files in one process each ..." >&2
(
    cd "$tmp/batch"
    names=(*.toc)
    cmp <("$bin/trackwright-discid" "${names[@]}") <("$bin/bench_libdiscid" "${names[@]}") >/dev/null ||
        { echo "batch mode and the libdiscid program disagree on 10000 discs" >&2; exit 1; }
    for r in $(seq "$rounds"); do
        hyperfine_csv "$tmp/s.csv" 5 "$bin/trackwright-discid ${names[*]}" "$bin/bench_libdiscid ${names[*]}"
        tw=$(awk -v u="$(field "$tmp/s.csv" 1 5)" -v s="$(field "$tmp/s.csv" 1 6)" 'BEGIN {print u + s}')
        ref=$(awk -v u="$(field "$tmp/s.csv" 2 5)" -v s="$(field "$tmp/s.csv" 2 6)" 'BEGIN {print u + s}')
        ratio "$tw" "$ref" >>"$tmp/same_cpu"
        echo "$tw $ref" >>"$tmp/same_raw"
    done
    # The largest resident set over 50 000 discs (each file five times).
    all=()
    for k in 1 2 3 4 5; do all+=("${names[@]}"); done
    for program in trackwright-discid bench_libdiscid; do
        /usr/bin/time -f "%M" -o "$tmp/rss.$program" "$bin/$program" "${all[@]}" >/dev/null
    done
)

# ---- the read ------------------------------------------------------------------

read -r tur toc cdtext other < <("$bin/bench_read_commands" data/discs/sample.toc)

# ---- the entry reader --------------------------------------------------------

read -r entry_cap_ms entry_cap_status entry_full_ms entry_full_status < <("$bin/bench_entry_reading" "$rounds")

# ---- the table -------------------------------------------------------------------

row() { printf '%-44s %-24s %-8s %s\n' "$@"; }
echo
row "figure" "ratio: median (min-max)" "goal" "raw medians (Trackwright / reference)"
show() { # NAME FILE GOAL RAW
    read -r m lo hi < <(stats <"$2")
    row "$1" "$m ($lo-$hi)" "$3" "$4"
}
# median_col FILE COLUMN [SCALE]: the median of a column of raw figures, times SCALE
median_col() { awk -v c="$2" -v s="${3:-1}" '{print $c * s}' "$1" | stats | awk '{print $1 + 0}'; }
# spread: "median (min-max)" of the numbers on standard input, as integers
# when they all are.
spread() { stats | awk '{m = $1 + 0; lo = $2 + 0; hi = $3 + 0; print m " (" lo "-" hi ")"}'; }
# window_ratio NAME REFERENCE COLUMN GOAL UNIT: a window figure against a reference's, per round.
window_ratio() {
    show "$1" <(pair tw "$2" "$3") "$4" \
        "$(column tw "$3" | stats | awk '{print $1 + 0}') $5 / $(column "$2" "$3" | stats | awk '{print $1 + 0}') $5"
}
row "idle window, ${idle_seconds} s (CPU ticks)" "$(column tw 7 | spread) vs $(column bare 7 | spread)" \
    "<= 1.1x+1" "ticks of 1/$(getconf CLK_TCK) s; the bare window's"
row "  the same-widgets form; the label window" "$(column form 7 | spread); $(column label 7 | spread)" "" ""
window_ratio "start-up to painted vs the same-widgets form" form 2 "<= 1.1" ms
window_ratio "  against the label window" label 2 "<= 1.2" ms
window_ratio "  against the bare window" bare 2 "" ms
window_ratio "start-up to mapped vs the same-widgets form" form 1 "" ms
window_ratio "  against the label window" label 1 "" ms
window_ratio "resident memory at paint vs the form" form 3 "<= 1.02" kB
window_ratio "  against the label window" label 3 "<= 1.1" kB
window_ratio "  against the bare window" bare 3 "" kB
window_ratio "proportional set (PSS) at paint vs the form" form 4 "" kB
window_ratio "  against the label window" label 4 "" kB
row "whole frames in the first second" "$(column tw 5 | spread)" "" \
    "form $(column form 5 | spread), bare $(column bare 5 | spread), label $(column label 5 | spread)"
row "  partial drawings then" "$(column tw 6 | spread)" "" \
    "form $(column form 6 | spread), bare $(column bare 6 | spread), label $(column label 6 | spread)"
row "lookup: key to the offer painted, ms" "$(spread <"$tmp/lookup_window")" "" \
    "the companion's two requests: $(spread <"$tmp/lookup_companion") ms"
row "  the offer's time over the companion's" "$(spread <"$tmp/lookup_over") ms" "<= +20 ms" ""
show "trackwright-discid, a TOC file, wall" "$tmp/single_wall" "<= 1.05" \
    "$(median_col "$tmp/companion_raw" 1 1000) ms / $(median_col "$tmp/companion_raw" 2 1000) ms a process"
show "trackwright-discid, a TOC file, CPU" "$tmp/single_cpu" "<= 1.05" \
    "$(median_col "$tmp/companion_raw" 3 1000) ms / $(median_col "$tmp/companion_raw" 4 1000) ms a process"
show "batch of 1000 TOC files vs 1000 runs, wall" "$tmp/batch_wall" "<= 0.05" \
    "$(median_col "$tmp/companion_raw" 5 1000) ms for the batch"
show "batch of 1000 TOC files vs 1000 runs, CPU" "$tmp/batch_cpu" "<= 0.05" \
    "$(median_col "$tmp/companion_raw" 6 1000) ms for the batch"
show "batch of 10000, CPU, vs libdiscid on the same" "$tmp/same_cpu" "<= 1.1" \
    "$(median_col "$tmp/same_raw" 1 1000) ms / $(median_col "$tmp/same_raw" 2 1000) ms"
row "  largest resident set, 50000 discs" "$(cat "$tmp/rss.trackwright-discid") kB" "< 8192 kB" \
    "libdiscid program: $(cat "$tmp/rss.bench_libdiscid") kB"
row "commands a read of a ready disc sends" "$((tur + toc + cdtext + other))" "2+CD-TEXT" \
    "TEST UNIT READY $tur, READ TOC $toc, CD-TEXT READ TOC $cdtext, other $other"
row "an entry of 100000 unknown keys, read" "$entry_cap_ms ms" "< 1000 ms" "status $entry_cap_status (0: read)"
row "  1 MiB of distinct unknown keys, refused" "$entry_full_ms ms" "< 1000 ms" "status $entry_full_status (refused at the cap)"

# ---- the collection --------------------------------------------------------------

# trackwright-collection list and check over a generated tree of 100000
# entries against reading every file of it once (find -exec cat), all with a
# warm cache; and the largest resident memory of each at 10000 and 100000
# entries, which stays flat when the tree is streamed.
collection_bench() {
    local tree=$tmp/collection n command
    : >"$tmp/coll_list" && : >"$tmp/coll_check" && : >"$tmp/coll_raw" && : >"$tmp/coll_rss"
    echo "Collection: memory at 10000 and 100000 entries, then $rounds rounds over 100000 ..." >&2
    for n in 10000 100000; do
        rm -rf "$tree"
        "$bin/bench_collection_tree" "$tree" "$n" >/dev/null
        for command in list check; do
            /usr/bin/time -f %M -o "$tmp/rss" "$bin/trackwright-collection" "$command" "$tree" >/dev/null
            echo "$n $command $(cat "$tmp/rss")" >>"$tmp/coll_rss"
        done
    done
    for _ in $(seq "$rounds"); do
        hyperfine -N --style none --warmup 1 --runs 3 --export-csv "$tmp/c.csv" \
            "find $tree -type f -exec cat {} +" "$bin/trackwright-collection list $tree" \
            "$bin/trackwright-collection check $tree" >/dev/null 2>&1
        ratio "$(field "$tmp/c.csv" 2 2)" "$(field "$tmp/c.csv" 1 2)" >>"$tmp/coll_list"
        ratio "$(field "$tmp/c.csv" 3 2)" "$(field "$tmp/c.csv" 1 2)" >>"$tmp/coll_check"
        echo "$(field "$tmp/c.csv" 1 2) $(field "$tmp/c.csv" 2 2) $(field "$tmp/c.csv" 3 2)" >>"$tmp/coll_raw"
    done
    rss() { awk -v n="$1" -v c="$2" '$1 == n && $2 == c {print $3}' "$tmp/coll_rss"; }
    show "collection list, 100000 entries, wall" "$tmp/coll_list" "<= 2" \
        "$(median_col "$tmp/coll_raw" 2 1000) ms / $(median_col "$tmp/coll_raw" 1 1000) ms (find -exec cat)"
    show "collection check, 100000 entries, wall" "$tmp/coll_check" "<= 2" \
        "$(median_col "$tmp/coll_raw" 3 1000) ms / $(median_col "$tmp/coll_raw" 1 1000) ms (find -exec cat)"
    row "  largest resident memory, 10000 / 100000" "list $(rss 10000 list) / $(rss 100000 list) kB" "flat" \
        "check $(rss 10000 check) / $(rss 100000 check) kB"
}
collection_bench
