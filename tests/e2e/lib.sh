# Shared helpers of the end-to-end tests: the built program under Xvfb in a
# fresh station folder with a fresh HOME, driven with xdotool.
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_setup               # temp root, HOME, station folder, Xvfb
#   e2e_start               # the program, in the station folder
#   w=$(e2e_wait_window 'Setup Information')
#   e2e_fail "message"      # ends the test with a failure
#
# Everything started here is stopped on exit.
set -euo pipefail

: "${ZR_BINARY:?ZR_BINARY must name the built program}"
: "${ZR_SOURCE_DIR:?ZR_SOURCE_DIR must name the source tree}"
E2E_TIMEOUT="${E2E_TIMEOUT:-15}"   # seconds for any one wait

E2E_ROOT=""
E2E_XVFB_PID=""
E2E_PID=""

e2e_log() { echo "[e2e $(date +%T.%N | cut -c1-12)] $*" >&2; }

e2e_cleanup() {
    local rc=$?
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill "$E2E_PID" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$E2E_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    if [ $rc -ne 0 ] && [ -n "$E2E_ROOT" ] && [ -f "$E2E_ROOT/program.log" ]; then
        e2e_log "program output:"
        sed 's/^/    /' "$E2E_ROOT/program.log" >&2 || true
    fi
    [ -n "$E2E_ROOT" ] && rm -rf "$E2E_ROOT"
    exit $rc
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

e2e_fail() {
    e2e_log "FAIL: $*"
    exit 1
}

# A fresh root with HOME, the XDG folders and a prepared station folder, and
# an Xvfb server on a free display.
e2e_setup() {
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/deps.sh --tests)"
    done
    E2E_ROOT="$(mktemp -d "${TMPDIR:-/tmp}/zr-e2e.XXXXXX")"
    export HOME="$E2E_ROOT/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$E2E_ROOT/runtime"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    E2E_STATION="$E2E_ROOT/station"
    "$ZR_SOURCE_DIR/scripts/prepare-station.sh" "$E2E_STATION"

    # Xvfb picks a free display itself and writes its number to the pipe.
    local fifo="$E2E_ROOT/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$E2E_ROOT/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    local display=""
    read -r -t "$E2E_TIMEOUT" display <"$fifo" || e2e_fail "Xvfb did not start: $(cat "$E2E_ROOT/xvfb.log")"
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    e2e_log "Xvfb on $DISPLAY, root $E2E_ROOT"
}

# Starts the program in the station folder.
e2e_start() {
    (cd "$E2E_STATION" && exec "$ZR_BINARY") >"$E2E_ROOT/program.log" 2>&1 &
    E2E_PID=$!
    e2e_log "program started, pid $E2E_PID"
}

e2e_running() { kill -0 "$E2E_PID" 2>/dev/null; }

# Prints the id of the first visible window of the program whose title
# matches the pattern, waiting at most E2E_TIMEOUT seconds.
e2e_wait_window() {
    local pattern="$1" deadline=$((SECONDS + E2E_TIMEOUT)) id=""
    while [ $SECONDS -lt $deadline ]; do
        e2e_running || e2e_fail "the program ended while waiting for '$pattern'"
        id="$(xdotool search --all --onlyvisible --pid "$E2E_PID" --name "$pattern" 2>/dev/null | head -n1 || true)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "no window '$pattern' within ${E2E_TIMEOUT}s"
}

# Waits until no visible window of the program matches the pattern.
e2e_wait_window_gone() {
    local pattern="$1" deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        if [ -z "$(xdotool search --all --onlyvisible --pid "$E2E_PID" --name "$pattern" 2>/dev/null || true)" ]; then
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "window '$pattern' still shown after ${E2E_TIMEOUT}s"
}

# Clicks inside a window at x, y (pixels from its top left).
e2e_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

e2e_expect_dir() { [ -d "$1" ] || e2e_fail "folder missing: $1"; }
e2e_expect_file() { [ -f "$1" ] || e2e_fail "file missing: $1"; }
