#!/usr/bin/env bash
# Configures and builds into build/: the targets named on the command line,
# or everything (program, tests, benchmarks) when none is named.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$#" -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi
