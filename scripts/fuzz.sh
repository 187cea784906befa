#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Usage: fuzz.sh [seconds per target] (FUZZ_CHUNK_RUNS: runs a process of the
# targets that use libcue, default 500000)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
chunk_runs=${FUZZ_CHUNK_RUNS:-500000}
scripts/install-deps.sh test
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz
# Each target starts from its checked-in seeds (fuzz/seeds/<target>) when it
# has any; the targets' own diagnostics on standard error are dropped
# (-close_fd_mask=2), the fuzzer's and the sanitizers' reports are kept.
for target in build-fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "build-fuzz/corpus/$name"
  corpora=("build-fuzz/corpus/$name")
  [ -d "fuzz/seeds/$name" ] && corpora+=("fuzz/seeds/$name")
  # A READ TOC reply is at most 804 bytes, a CD-TEXT reply 8 blocks of 256
  # packs; entry texts and cdrdao files are given more room.
  max_len=804
  [ "$name" = entry_reader_fuzz ] && max_len=16384
  [ "$name" = entry_rules_fuzz ] && max_len=16384
  [ "$name" = cddb_reply_fuzz ] && max_len=16384
  [ "$name" = musicbrainz_reply_fuzz ] && max_len=65536
  [ "$name" = cd_text_fuzz ] && max_len=36868
  [ "$name" = cdrdao_toc_fuzz ] && max_len=16384
  case "$name" in
  cue_sheet_fuzz | toc_file_fuzz | cdrdao_toc_fuzz)
    # libcue leaks a little on every sheet it fails to parse, so one process
    # would reach the memory limit after about 1.5 million runs: these run in
    # processes of $chunk_runs runs each, on the corpus the last one left,
    # until the time is spent.
    end=$((SECONDS + seconds))
    while [ "$SECONDS" -lt "$end" ]; do
      "$target" -runs="$chunk_runs" -max_total_time=$((end - SECONDS)) -max_len="$max_len" \
        -close_fd_mask=2 "${corpora[@]}"
    done
    ;;
  *)
    "$target" -max_total_time="$seconds" -max_len="$max_len" -close_fd_mask=2 "${corpora[@]}"
    ;;
  esac
done
