#!/usr/bin/env bash
# The system ends the program (shutdown or logout sends SIGTERM) while the
# operator works: a contact logged, the operating-time clock running, and a
# message box open inside two modal windows that the close unloads (the
# WinKey window's "Unable to establish connection with Winkey." inside the
# WinKey setup inside the CW keyer). The box and the windows close as by their
# close boxes, then the program closes as through its close box: one backup of
# the changed log equal to log.txt, the running operating time saved in
# "QSOpref.txt" (line 18), and the program gone on its own with status 0 (and
# no sanitizer report).
. "$(dirname "$0")/lib.sh"

e2e_setup
e2e_accessibility
log="$E2E_STATION/log.txt"
backups="$HOME/Documents/Corvane Software/Kerrowan/BACKUP"

e2e_start_logging

xdotool type --delay 20 'w1aw ct'
xdotool key Return
deadline=$((SECONDS + E2E_TIMEOUT))
until [ -s "$log" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the contact was not logged"
    sleep 0.1
done

before="$(sed -n 18p "$E2E_STATION/QSOpref.txt" | tr -d '\r')"
# The clock runs once the button offers "Time Off".
if e2e_texts | grep -q '^push button|Log "Time On"|'; then
    e2e_click_control "push button" 'Log "Time On"'
fi
e2e_wait_text '^push button\|Log "Time Off"\|'
# Real time for the clock to count: the program keeps what its last tick
# counted, and the windows opened next cannot open before a tick due by
# then has run.
sleep 2.5

# The CW keyer (Ctrl+C), WinKey chosen, its setup, and "Open" with no keyer
# on the port.
xdotool key ctrl+c
e2e_wait_window '^CW String Selections$' >/dev/null
e2e_click_control "radio button" "WinKey"
e2e_click_control "push button" "Configure Winkey"
e2e_wait_window '^ WinKey Setup$' >/dev/null
e2e_click_control "push button" "Open"
e2e_wait_window '^Unable to establish connection with Winkey\.$' >/dev/null

kill -TERM "$E2E_PID"
deadline=$((SECONDS + E2E_TIMEOUT))
while e2e_running; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the program did not end after SIGTERM"
    sleep 0.1
done
status=0
wait "$E2E_PID" || status=$?
[ "$status" = 0 ] || e2e_fail "the program ended with status $status"

count="$(find "$backups" -maxdepth 1 -name '*.log' 2>/dev/null | wc -l)"
[ "$count" = 1 ] || e2e_fail "$count backups in $backups instead of one"
cmp -s "$(find "$backups" -maxdepth 1 -name '*.log')" "$log" || e2e_fail "the backup differs from log.txt"

after="$(sed -n 18p "$E2E_STATION/QSOpref.txt" | tr -d '\r')"
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a + 0 >= b + 2) }' \
    || e2e_fail "operating time $before -> $after: the running time was not saved"
e2e_log "PASS"
