#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELANTOR_TESTS=OFF
cmake --build "$BUILD" --parallel "$(nproc)" --target velantor
exec "$BUILD/bin/velantor" "$@"
