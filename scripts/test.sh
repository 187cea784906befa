#!/usr/bin/env bash
# Builds Trackwright and runs every test (unit, end-to-end under Xvfb, and
# the real-kernel test of the drive access).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
build=${TW_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=ON -DTW_WERROR=ON ${TW_CMAKE_ARGS:-}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure ${TW_CTEST_ARGS:-}
