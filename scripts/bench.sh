#!/usr/bin/env bash
# Builds the optimised program and the benches (build/, as scripts/run.sh) and
# runs every bench, printing one table: median, minimum and maximum of the
# repeated runs of each figure. The on-screen bench watches the real program
# from outside under Xvfb (keys through XTEST, "on screen" when the X server
# reports the widget's region damaged), beside floors measured the same way;
# it needs xvfb-run. The in-process start-up bench (start-up, then keys, band
# changes, "All" and memory in the running window) runs under Xvfb with a
# real window system when Xvfb is there, otherwise offscreen; it runs a
# second time with the accessibility bridge on (a session bus with the
# accessibility bus and a client listening to the program's events, as with
# a screen reader) for the memory rows, when dbus-daemon and at-spi2-core are
# there. The machine may be shared: compare
# figures measured side by side in one run.
#   scripts/bench.sh [FOLDER]   FOLDER: where bench_logstore writes its log
#                               (default: a temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
benches=(bench_entry bench_reload bench_figures bench_rigtune bench_logstore bench_rigpoll bench_rigdevice bench_spots bench_startup
         bench_cwtiming bench_onscreen)
# bench_cwtiming keys a pseudo terminal through the tests' modem-line shim.
scripts/build.sh zrqso "${benches[@]}" tiocmshim >/dev/null
out="$(mktemp)"
bus_pid=""
atspi_pid=""
reader_pid=""
cleanup() {
  [ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null || true
  [ -n "$atspi_pid" ] && kill "$atspi_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  rm -f "$out"
}
trap cleanup EXIT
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
run bench_rigpoll build/bench/bench_rigpoll
run bench_rigdevice build/bench/bench_rigdevice
run bench_spots build/bench/bench_spots
run bench_cwtiming env LD_PRELOAD="$PWD/build/tests/libtiocmshim.so" build/bench/bench_cwtiming
if command -v xvfb-run >/dev/null; then
  run bench_onscreen xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_onscreen
else
  echo "bench_onscreen left out: xvfb-run is not installed" >&2
fi
startup() {
  if command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb run bench_startup xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_startup "$@"
  else
    run bench_startup build/bench/bench_startup "$@"
  fi
}
startup
# The accessibility bridge on: a session bus of its own with the
# accessibility bus on it.
if command -v dbus-daemon >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ]; then
  pidfile="$(mktemp)"
  DBUS_SESSION_BUS_ADDRESS="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$pidfile")"
  export DBUS_SESSION_BUS_ADDRESS
  bus_pid="$(cat "$pidfile")"
  rm -f "$pidfile"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  atspi_pid=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
    sleep 0.05
  done
  # A client listening to the program's events, as a screen reader does.
  if /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    /usr/bin/python3 -c 'import pyatspi
pyatspi.Registry.registerEventListener(lambda e: None, "object:", "focus:", "window:")
pyatspi.Registry.start()' >/dev/null 2>&1 &
    reader_pid=$!
    sleep 1
  fi
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 startup 3
fi
