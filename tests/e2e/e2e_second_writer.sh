#!/usr/bin/env bash
# A second writer on "log.txt" while the operator logs: another program
# appends a whole contact every few milliseconds to a log of 9000 contacts
# while nine contacts are typed at 50 ms a key, straight on; then a letter of
# one of its calls is corrected by hand (an editor that writes a new file)
# and one more contact is typed. Every contact of both is in "log.txt" once,
# the correction stays, no "-found" copy is made and no message box opens;
# the window's own version of the corrected contact is kept in BACKUP.
. "$(dirname "$0")/lib.sh"

e2e_setup
e2e_accessibility
log="$E2E_STATION/log.txt"
backup="$HOME/Documents/Corvane Software/Kerrowan/BACKUP"
e2e_make_log 9000 "$log"

e2e_start_logging

line_count() { tr -cd '\n' <"$log" | wc -c; }
calls_of() { grep -c "^\"$1\"," "$log" || true; }

# The other writer: one whole contact a write, 300 of them.
writer() {
    local i
    for i in $(seq 1 300); do
        printf '"W9%04dX","","","OH","","","Lanyon","","","","","2026/09/12","15:00:00","CW","20",0,"","",""\r\n' \
            "$i" >>"$log"
        sleep 0.006
    done
}
writer &
writer_pid=$!

typed=(w1aa w1ab w1ac w1ad w1ae w1af w1ag w1ah w1ai)
for call in "${typed[@]}"; do
    xdotool type --delay 50 "$call oh"
    xdotool key --delay 50 Return
done
wait "$writer_pid"

e2e_wait_until "log.txt did not reach 9309 lines" '[ "$(line_count)" -ge $((9000 + 300 + 9)) ]'
[ "$(line_count)" -eq 9309 ] || e2e_fail "log.txt holds $(line_count) lines, not 9309"
for i in $(seq 1 300); do
    [ "$(calls_of "$(printf 'W9%04dX' "$i")")" = 1 ] || e2e_fail "the other writer's contact $i is not in log.txt once"
done
for call in "${typed[@]}"; do
    [ "$(calls_of "${call^^}")" = 1 ] || e2e_fail "the typed contact ${call^^} is not in log.txt once"
done
ls "$backup" 2>/dev/null | grep -q -- '-found' && e2e_fail "a -found copy was made: $(ls "$backup")"
for box in '^log\.txt$' '^Unable to write file\.$'; do
    xdotool search --name "$box" >/dev/null 2>&1 && e2e_fail "a message box opened: $box"
done

# A letter corrected by hand; the next contact keeps it.
sed -i 's/^"W90007X"/"W90007Y"/' "$log"
xdotool type --delay 50 'w1zz oh'
xdotool key Return
e2e_wait_until "W1ZZ was not logged" '[ "$(calls_of W1ZZ)" = 1 ]'
[ "$(calls_of W90007Y)" = 1 ] && [ "$(calls_of W90007X)" = 0 ] || e2e_fail "the correction was undone"
[ "$(line_count)" -eq 9310 ] || e2e_fail "log.txt holds $(line_count) lines, not 9310"
grep -q '"W90007X"' "$backup"/*-replaced.log 2>/dev/null || e2e_fail "the window's own version is not in BACKUP"
ls "$backup" | grep -q -- '-found' && e2e_fail "a -found copy was made: $(ls "$backup")"
e2e_wait_text 'log\.txt changed outside: taken in\. See BACKUP\.'
e2e_running || e2e_fail "the program ended"
e2e_log "PASS"
