#!/usr/bin/env bash
# Installs what is missing, builds the program and the tests with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-check/, and runs
# every test there: unit, window (offscreen), end-to-end (the built program
# under Xvfb) and the replay of the fuzz targets' seeds. Any sanitizer report
# fails the run (the check sanitizer_reports lists them). Extra arguments go
# to ctest. The program the operator runs and the benchmarks are built
# without the sanitizers, into build/ (scripts/run.sh, scripts/bench.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
      -DZR_SANITIZE=ON -DZR_BENCH=OFF >/dev/null
cmake --build build-check
cd build-check
ctest --output-on-failure -j "$(nproc)" "$@"
