#!/usr/bin/env bash
# Installs what is missing, builds the program and every test once under
# AddressSanitizer and UBSan, and runs the tests in a time zone east and in
# one west of Greenwich. A memory error, an undefined operation or a leak in
# the program's own code fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD=${BUILD_DIR:-build-asan}
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# -O1 with line tables only: the sanitizers' usual level, and it builds in
# about two thirds of the time of -O2 -g on a 2-core machine.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DVELANTOR_SANITIZE=ON "${LAUNCHER[@]}"
cmake --build "$BUILD" --parallel "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
cd "$BUILD"
for zone in Asia/Kolkata America/New_York; do
  echo "== Tests with TZ=$zone"
  TZ=$zone ctest --output-on-failure --parallel "$(nproc)"
done
