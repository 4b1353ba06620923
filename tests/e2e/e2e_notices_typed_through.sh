#!/usr/bin/env bash
# Three messages that open by themselves in one run, with no window manager:
# each time "log.txt" loses its last record outside the program, and three
# contacts are typed straight on at 50 ms a key; the first contact's write
# finds the file cut, rewrites it from memory and tells so. Every contact is
# in "log.txt" whole, the message stays up while the operator types on, the
# keyboard stays with the logging window, Enter after a stop inside a
# contact (the exchange copied) logs the contact and leaves the message up,
# and Enter after a stop with the entry empty closes the message and does
# nothing else.
. "$(dirname "$0")/lib.sh"

e2e_setup
e2e_accessibility
log="$E2E_STATION/log.txt"

e2e_start_logging

line_count() { tr -cd '\n' <"$log" | wc -c; }
calls_of() { grep -c "^\"$1\",.*\"$2\"" "$log" || true; }
# Contacts typed straight on at 50 ms a key, each ended with Enter, in one
# run of xdotool.
type_contacts() {
    local args=() c
    for c in "$@"; do args+=(type --delay 50 --args 1 "$c" key Return); done
    xdotool "${args[@]}"
}
notices_up() { xdotool search --all --onlyvisible --pid "$E2E_PID" --name '^log\.txt$' 2>/dev/null | wc -l; }

# Two contacts to start with.
type_contacts "w0aa ca" "w0ab ca"
e2e_wait_until "the first contacts were not logged" '[ "$(line_count)" -ge 2 ]'

for round in 1 2 3; do
    head -n -1 "$log" >"$E2E_ROOT/cut.txt"
    cat "$E2E_ROOT/cut.txt" >"$log"
    type_contacts "w${round}aa oh" "w${round}ab tx" "w${round}ac ny"
    e2e_wait_until "round $round: the contacts were not logged" '[ "$(line_count)" -ge $((2 + 3 * round)) ]'
    e2e_wait_window '^log\.txt$' >/dev/null
    [ "$(notices_up)" = 1 ] || e2e_fail "round $round: $(notices_up) messages up, not 1"
    [ "$(xdotool getwindowfocus)" = "$E2E_LOGGING_WINDOW" ] || e2e_fail "round $round: the message took the keyboard"
    for call in aa ab ac; do
        state=$( [ $call = aa ] && echo OH || { [ $call = ab ] && echo TX || echo NY; } )
        [ "$(calls_of "W${round}${call^^}" "$state")" = 1 ] || e2e_fail "W${round}${call^^} / $state is not in log.txt once"
    done
    if [ $round = 1 ]; then
        # A stop inside a contact, then Enter: it is the contact's.
        xdotool type --delay 50 "w1ad wa"
        sleep 1.1
        xdotool key Return
        e2e_wait_until "W1AD / WA was not logged" '[ "$(calls_of W1AD WA)" = 1 ]'
        [ "$(notices_up)" = 1 ] || e2e_fail "Enter inside a contact answered the message"
    fi
    # The operator stops, then answers with Enter.
    sleep 1.2
    xdotool key Return
    e2e_wait_window_gone '^log\.txt$'
    [ "$(xdotool getwindowfocus)" = "$E2E_LOGGING_WINDOW" ] || e2e_fail "round $round: the keyboard is not back"
    e2e_texts | grep -q 'Need Country!' && e2e_fail "round $round: the answer went on to the call box"
done

[ "$(line_count)" -eq 12 ] || e2e_fail "log.txt holds $(line_count) lines, not 12"
# The keyboard is in the call box: one more contact.
type_contacts "w4zz ca"
e2e_wait_until "W4ZZ was not logged" '[ "$(calls_of W4ZZ CA)" = 1 ]'
e2e_log "PASS"
