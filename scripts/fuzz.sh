#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Usage: fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh test
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz
for target in build-fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  mkdir -p "build-fuzz/corpus/$(basename "$target")"
  "$target" -max_total_time="$seconds" -max_len=804 "build-fuzz/corpus/$(basename "$target")"
done
