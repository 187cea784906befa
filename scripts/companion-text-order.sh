#!/usr/bin/env bash
# Writes src/app/discid_text_order.txt: the code sections a run of the
# companion over one TOC file enters, one a line, which the companion's link
# places side by side (src/app/CMakeLists.txt). Run it again when that path
# changes much; a name that is gone only costs a page. Needs valgrind and a
# release build of the companion: scripts/companion-text-order.sh [BUILD_DIR]
# (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build-bench}/bin/trackwright-discid
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tw-order.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

sed -n '/^[0-9]/{p;q}' data/discs/sample.toc >"$tmp/sample.toc"
valgrind --tool=callgrind --demangle=no --log-file=/dev/null --callgrind-out-file="$tmp/calls" \
    "$program" "$tmp/sample.toc" >/dev/null
# The functions the run entered that the program holds (not the C library's).
sed -nE 's/^c?fn=\([0-9]+\) //p' "$tmp/calls" | sort -u >"$tmp/entered"
nm "$program" | awk '$2 ~ /^[tTwW]$/ {print $3}' | sort -u >"$tmp/own"
# A complete constructor or destructor is an alias of the base one, whose
# section it is in; main and static initialisers sit in .text.startup.
comm -12 "$tmp/entered" "$tmp/own" |
    sed -E 'p; s/C1E/C2E/; s/D1Ev$/D2Ev/' | awk '!seen[$0]++' |
    awk '{print ".text." $0; print ".text.startup." $0}' >src/app/discid_text_order.txt
