#!/usr/bin/env bash
# Builds Trackwright and starts it on the sample disc image, with a sample
# database tree in the build directory (the sample icon build/bin/trackwright.info
# is made by the build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=OFF
cmake --build build
echo "Sample database tree: $PWD/build/sample-db (standard-form entries land in its lower-case category folders)"
exec build/bin/trackwright "$@"
