#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# runs each target (default: all of tests/fuzz/fuzz_*.cpp, named without
# "fuzz_", e.g. "logfile") for SECONDS (default 60), starting from its seeds
# in tests/fuzz/corpus/<target>/. Inputs that find new paths are kept in
# build-fuzz/corpus/<target>/; an input that crashes is saved as
# build-fuzz/crashes/<target>-crash-*, and the script then fails. Copy a
# small crashing input into the target's seed folder once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do
    n="$(basename "$f" .cpp)"
    targets+=("${n#fuzz_}")
  done
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
      -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
      -DZR_SANITIZE=ON -DZR_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
failed=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" build-fuzz/crashes
  echo "== fuzz_$t for ${seconds}s"
  if ! "build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
         -artifact_prefix="build-fuzz/crashes/$t-" \
         "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t"; then
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]} (inputs in build-fuzz/crashes/)"
  exit 1
fi
echo "No faults found in ${targets[*]}."
