#!/usr/bin/env bash
# Builds the optimised program and benches (build/, as scripts/run.sh) and
# runs every bench, printing one table: median, minimum and maximum of the
# repeated runs of each figure. The start-up bench runs under Xvfb with a
# real window system when Xvfb is there, otherwise offscreen. The machine may
# be shared: compare figures measured side by side in one run.
#   scripts/bench.sh [FOLDER]   FOLDER: where bench_logstore writes its log
#                               (default: a temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/build.sh >/dev/null
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
run() {
  local name="$1"; shift
  if ! "$@" >"$out" 2>&1; then
    echo "$name failed:" >&2
    cat "$out" >&2
    exit 1
  fi
  grep '^| ' "$out" || true
}
printf '| %-62s %10s %10s %10s %-3s %5s\n' "what" "median" "min" "max" "" "runs"
export QT_QPA_PLATFORM=offscreen
run bench_entry build/bench/bench_entry
run bench_reload build/bench/bench_reload
run bench_figures build/bench/bench_figures
run bench_rigtune build/bench/bench_rigtune
dir="${1:-$(mktemp -d)}"
run bench_logstore build/bench/bench_logstore "$dir"
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb run bench_startup xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_startup
else
  run bench_startup build/bench/bench_startup
fi
