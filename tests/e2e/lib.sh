# Shared helpers of the end-to-end tests: the built program under Xvfb in a
# fresh station folder with a fresh HOME, driven with xdotool.
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_setup               # temp root, HOME, station folder, Xvfb
#   e2e_start               # the program, in the station folder
#   w=$(e2e_wait_window 'Setup Information')
#   e2e_start_over_full_log # all of the above over a full log; the setup
#                           # window's id in E2E_SETUP_WINDOW
#   e2e_fail "message"      # ends the test with a failure
#
# Everything started here is stopped on exit.
set -euo pipefail

: "${ZR_BINARY:?ZR_BINARY must name the built program}"
: "${ZR_SOURCE_DIR:?ZR_SOURCE_DIR must name the source tree}"
E2E_TIMEOUT="${E2E_TIMEOUT:-60}"   # seconds for any one wait (generous: a busy machine)
E2E_SCREEN="${E2E_SCREEN:-1280x1024x24}"   # the Xvfb screen

E2E_ROOT=""
E2E_XVFB_PID=""
E2E_PID=""
E2E_DBUS_PID=""
E2E_ATSPI_PID=""

e2e_log() { echo "[e2e $(date +%T.%N | cut -c1-12)] $*" >&2; }

e2e_cleanup() {
    local rc=$?
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill "$E2E_PID" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$E2E_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_ATSPI_PID" ]; then
        kill "$E2E_ATSPI_PID" 2>/dev/null || true
        wait "$E2E_ATSPI_PID" 2>/dev/null || true
    fi
    [ -z "$E2E_DBUS_PID" ] || kill "$E2E_DBUS_PID" 2>/dev/null || true
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    if [ $rc -ne 0 ] && [ -n "$E2E_ROOT" ] && [ -f "$E2E_ROOT/program.log" ]; then
        e2e_log "program output:"
        sed 's/^/    /' "$E2E_ROOT/program.log" >&2 || true
        if grep -q 'could not connect to display' "$E2E_ROOT/program.log"; then
            e2e_display_report
        fi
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
    # -noreset: an X server resets when its last client leaves, and a client
    # that connects meanwhile is refused ("could not connect to display");
    # here clients come and go (xdotool, the accessibility bus launcher)
    # while the program starts.
    local fifo="$E2E_ROOT/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset 3>"$fifo" >"$E2E_ROOT/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    local display=""
    read -r -t "$E2E_TIMEOUT" display <"$fifo" || e2e_fail "Xvfb did not start: $(cat "$E2E_ROOT/xvfb.log")"
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    e2e_log "Xvfb on $DISPLAY, root $E2E_ROOT"
    e2e_wait_display
}

# Waits until our own X server answers on DISPLAY.
e2e_wait_display() {
    command -v xdpyinfo >/dev/null || e2e_fail "xdpyinfo is not installed (scripts/deps.sh --tests)"
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until xdpyinfo >/dev/null 2>"$E2E_ROOT/xdpyinfo.err"; do
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb ended: $(cat "$E2E_ROOT/xvfb.log")"
        [ $SECONDS -lt $deadline ] \
            || { e2e_display_report; e2e_fail "Xvfb on $DISPLAY does not answer: $(cat "$E2E_ROOT/xdpyinfo.err")"; }
        sleep 0.1
    done
}

# Says why the display may have refused a client: whether our X server still
# runs, what it logged, whether it answers now, and which server holds the
# display's socket and lock file.
e2e_display_report() {
    local n="${DISPLAY#:}"
    e2e_log "display $DISPLAY report:"
    if kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        e2e_log "    our Xvfb (pid $E2E_XVFB_PID) runs"
    else
        e2e_log "    our Xvfb (pid $E2E_XVFB_PID) has ended"
    fi
    sed 's/^/    xvfb.log: /' "$E2E_ROOT/xvfb.log" >&2 2>/dev/null || true
    if xdpyinfo >/dev/null 2>"$E2E_ROOT/xdpyinfo.err"; then
        e2e_log "    the display answers now"
    else
        e2e_log "    the display does not answer: $(cat "$E2E_ROOT/xdpyinfo.err")"
    fi
    e2e_log "    socket: $(ls -l "/tmp/.X11-unix/X$n" 2>&1)"
    e2e_log "    listening on it: $(grep -a "X11-unix/X$n\$" /proc/net/unix 2>/dev/null | wc -l) socket(s)"
    [ -f "/tmp/.X$n-lock" ] && e2e_log "    lock file held by pid $(tr -d ' ' <"/tmp/.X$n-lock")"
    e2e_log "    X servers running: $(pgrep -a 'Xvfb|Xorg' 2>/dev/null | tr '\n' ';')"
}

# A session bus with the accessibility bus on it, so that the program's
# windows can be read as a screen reader reads them (e2e_texts). Call before
# e2e_start.
e2e_accessibility() {
    for tool in dbus-daemon dbus-send; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/deps.sh --tests)"
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] || e2e_fail "at-spi2-core is not installed (scripts/deps.sh --tests)"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null \
        || e2e_fail "python3-pyatspi is not installed (scripts/deps.sh --tests)"
    local address
    address="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$E2E_ROOT/dbus.pid")"
    E2E_DBUS_PID="$(cat "$E2E_ROOT/dbus.pid")"
    export DBUS_SESSION_BUS_ADDRESS="$address"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_ROOT/atspi.log" 2>&1 &
    E2E_ATSPI_PID=$!
    # The program looks for the accessibility bus once, when it starts.
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the accessibility bus did not start: $(cat "$E2E_ROOT/atspi.log")"
        sleep 0.05
    done
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Prints one line per shown control of the program: role|name|text.
e2e_texts() {
    /usr/bin/python3 "$ZR_SOURCE_DIR/tests/e2e/a11y.py" "$E2E_PID" tree 2>/dev/null || true
}

# Waits until a shown control's line (e2e_texts) matches the pattern.
e2e_wait_text() {
    local pattern="$1" deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        e2e_running || e2e_fail "the program ended while waiting for '$pattern'"
        if e2e_texts | grep -qE -- "$pattern"; then
            return 0
        fi
        sleep 0.2
    done
    e2e_log "shown controls:"
    e2e_texts | sed 's/^/    /' >&2
    e2e_fail "no control shows '$pattern' within ${E2E_TIMEOUT}s"
}

# Waits until every pattern matches a shown control's line (e2e_texts) in
# one reading of the windows.
e2e_wait_texts() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) texts want missing
    while :; do
        e2e_running || e2e_fail "the program ended while waiting for $*"
        texts="$(e2e_texts)"
        missing=""
        for want in "$@"; do
            grep -qE -- "$want" <<<"$texts" || missing="$missing /$want/"
        done
        [ -n "$missing" ] || return 0
        [ $SECONDS -lt $deadline ] || break
        sleep 0.2
    done
    e2e_log "shown controls:"
    sed 's/^/    /' <<<"$texts" >&2
    e2e_fail "no control shows$missing within ${E2E_TIMEOUT}s"
}

# Clicks the first shown control with that role and name (say "radio button"
# "No"), found over the accessibility bus, with a real mouse click.
e2e_click_control() {
    local xy
    xy="$(/usr/bin/python3 "$ZR_SOURCE_DIR/tests/e2e/a11y.py" "$E2E_PID" centre "$1" "$2" 2>/dev/null)" \
        || e2e_fail "no shown $1 '$2'"
    # shellcheck disable=SC2086
    xdotool mousemove $xy click 1
}

# Gives a window the keyboard focus (there is no window manager) and waits
# until it has it, asking again while it has not (a window not yet mapped
# refuses the focus).
e2e_focus() {
    local win="$1" deadline=$((SECONDS + E2E_TIMEOUT))
    until [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$win" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "window $win never took the keyboard focus"
        xdotool windowfocus "$win" 2>/dev/null || true
        sleep 0.1
    done
}

# Starts the program in the station folder.
e2e_start() {
    (cd "$E2E_STATION" && exec "$ZR_BINARY") >"$E2E_ROOT/program.log" 2>&1 &
    E2E_PID=$!
    e2e_log "program started, pid $E2E_PID"
}

e2e_running() { kill -0 "$E2E_PID" 2>/dev/null; }

# Waits, while the program runs, up to E2E_TIMEOUT seconds for CONDITION (a
# shell test, evaluated at each look); fails with MESSAGE and what the windows
# show when it does not come.
e2e_wait_until() {
    local message="$1" condition="$2" deadline=$((SECONDS + E2E_TIMEOUT))
    until eval "$condition"; do
        e2e_running || e2e_fail "the program ended"
        [ $SECONDS -lt $deadline ] || { e2e_texts | sed 's/^/    /' >&2; e2e_fail "$message"; }
        sleep 0.1
    done
}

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

# Waits until the window with the given id holds the keyboard focus.
e2e_wait_focused() {
    local win="$1" deadline=$((SECONDS + E2E_TIMEOUT))
    until [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$win" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "window $win never took the keyboard focus"
        sleep 0.1
    done
}

# Clicks inside a window at x, y (pixels from its top left).
e2e_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

e2e_expect_dir() { [ -d "$1" ] || e2e_fail "folder missing: $1"; }
e2e_expect_file() { [ -f "$1" ] || e2e_fail "file missing: $1"; }

# Starts the program over a station folder holding a full log of 11000
# contacts (kept as log.before in the root to compare with later), with the
# accessibility bus up, clicks the logo away and waits for the setup window,
# whose id it leaves in E2E_SETUP_WINDOW.
e2e_start_over_full_log() {
    e2e_setup
    e2e_accessibility
    e2e_make_log 11000 "$E2E_STATION/log.txt"
    cp "$E2E_STATION/log.txt" "$E2E_ROOT/log.before"

    e2e_start
    local logo
    logo="$(e2e_wait_window '^Corvane Software$')"
    e2e_click "$logo" 100 100 2>/dev/null || true   # it may have closed itself already

    E2E_SETUP_WINDOW="$(e2e_wait_window 'Setup Information')"
}

# Answers "Open existing log?" with Yes from the keyboard and waits until the
# question has gone.
e2e_open_existing_log() {
    local question
    question="$(e2e_wait_window '^Open existing log\?$')"
    e2e_focus "$question"
    xdotool key y
    e2e_wait_window_gone '^Open existing log\?$'
}

# Writes a log of N records to FILE in the log format: CR LF lines of 19
# items, 18 quoted texts and the bare number 0 as the 16th. Every fourth
# contact is in the home state, with a county of county2.txt (its name
# without the leading "ZR").
e2e_make_log() {
    local n="$1" file="$2"
    awk -v n="$n" -F'"' '
        { county[++c] = substr($2, 3) }
        END {
            split("OH TX ME CA ON NY FL WA", spc, " ")
            split("80 40 20 15 10", band, " ")
            split("3.530 7.030 14.030 21.030 28.030", freq, " ")
            for (i = 1; i <= n; i++) {
                b = 1 + i % 5
                if (i % 4 == 0) { s = "ZR"; cty = county[1 + i % c] } else { s = spc[1 + i % 8]; cty = "" }
                printf "\"K%dAB\",\"599\",\"599\",\"%s\",\"%s\",\"\",\"Lanyon\",\"\",\"\",\"\",\"\",", i, s, cty
                printf "\"2026/09/12\",\"%02d:%02d:%02d\",\"%s\",\"%s\",0,\"\",\"\",\"%s\"\r\n", \
                    14 + int(i / 3600) % 10, int(i / 60) % 60, i % 60, (i % 3 ? "CW" : "PH"), band[b], freq[b]
            }
        }' "$ZR_SOURCE_DIR/data/county2.txt" >"$file"
}

# Starts the program on the shipped station, takes the setup window's
# station as it is (Enter), opens the existing log and waits until the
# in-state logging window is shown with the keyboard focus; its id is left in
# E2E_LOGGING_WINDOW.
e2e_start_logging() {
    e2e_start
    local logo setup
    logo="$(e2e_wait_window '^Corvane Software$')"
    e2e_click "$logo" 100 100 2>/dev/null || true   # it may have closed itself already

    setup="$(e2e_wait_window 'Setup Information')"
    e2e_focus "$setup"
    e2e_wait_text '^text\|\|N0CALL$'
    xdotool key Return
    e2e_open_existing_log

    E2E_LOGGING_WINDOW="$(e2e_wait_window "^Corvane's ZR State QSO Party Contest Log 1\.6 ")"
    e2e_wait_window_gone 'Setup Information'
    e2e_wait_text '^label\|Recent Contacts\|'
    e2e_wait_focused "$E2E_LOGGING_WINDOW"
}
