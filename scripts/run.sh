#!/usr/bin/env bash
# Builds Trackwright and starts it on the sample disc image, with a sample
# database tree in the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=OFF
cmake --build build
exec build/bin/trackwright "$@"
