#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, window
# (offscreen) and end-to-end (the built program under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
