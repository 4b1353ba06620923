#!/usr/bin/env bash
# Contacts typed into the in-state logging window as an operator types them
# land in "log.txt" as CR LF lines of quoted fields: an out-of-state contact
# (call, Space, state, Enter), the same contact again refused as a duplicate,
# and, typed at once after it, a home-state contact whose county abbreviation
# is logged as the full county name; then a duplicate with the next call and
# a mnemonic typed at once. The county sent, mode and band are the station's
# own (the shipped QSOpref.txt: Lanyon, CW, 20). Leaving through File > Exit
# keeps exactly those lines.
. "$(dirname "$0")/lib.sh"

log="" # set once the station folder exists

# The log's lines with the date and time fields (12th and 13th) replaced by
# DATE and TIME, after checking that every line ends in CR LF and that the
# date is today's (UTC; the day before or after is allowed around midnight)
# and the time is a time of day.
log_lines() {
    local raw line head date time tail re='^(("[^"]*",){11})"([0-9]{4}/[0-9]{2}/[0-9]{2})","([0-9]{2}:[0-9]{2}:[0-9]{2})"(,.*)$'
    [ -s "$log" ] || return 0
    [ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] || e2e_fail "log.txt does not end in CR LF"
    while IFS= read -r raw; do
        [ "${raw%$'\r'}" != "$raw" ] || e2e_fail "log line without CR LF: $raw"
        line="${raw%$'\r'}"
        [[ $line =~ $re ]] || e2e_fail "log line without a date and time: $line"
        head="${BASH_REMATCH[1]}" date="${BASH_REMATCH[3]}" time="${BASH_REMATCH[4]}" tail="${BASH_REMATCH[5]}"
        case " $E2E_DATES " in *" $date "*) ;; *) e2e_fail "log line dated $date, not today ($E2E_DATES): $line" ;; esac
        [[ $time =~ ^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$ ]] || e2e_fail "log line timed $time: $line"
        echo "$head\"DATE\",\"TIME\"$tail"
    done <"$log"
}

log_count() { [ -f "$log" ] && tr -cd '\n' <"$log" | wc -c || echo 0; }

# Waits until log.txt holds N lines.
wait_log_lines() {
    local n="$1" deadline=$((SECONDS + E2E_TIMEOUT))
    until [ "$(log_count)" -ge "$n" ]; do
        e2e_running || e2e_fail "the program ended while waiting for log line $n"
        [ $SECONDS -lt $deadline ] || { e2e_texts | sed 's/^/    /' >&2; e2e_fail "log.txt has not got line $n within ${E2E_TIMEOUT}s"; }
        sleep 0.1
    done
}

expect_log() {
    local got want
    got="$(log_lines)"
    want="$(printf '%s\n' "$@")"
    [ "$got" = "$want" ] || e2e_fail "log.txt holds:"$'\n'"$got"$'\n'"instead of:"$'\n'"$want"
}

w1aw='"W1AW","","","CT","","","Lanyon","","","","","DATE","TIME","CW","20",0,"","",""'
k1abc='"K1ABC","","","ZR","Port Ellis","","Lanyon","","","","","DATE","TIME","CW","20",0,"","",""'
n4gry='"N4GRY","","","NE","","","Lanyon","","","","","DATE","TIME","CW","20",0,"","",""'
w5abc='"W5ABC","","","TX","","","Lanyon","","","","","DATE","TIME","CW","20",0,"","",""'
kd3nxu='"KD3NXU","","","TX","","","Lanyon","","","","","DATE","TIME","CW","20",0,"","",""'
n4grz='"N4GRZ","","","NE","","","Lanyon","","","","","DATE","TIME","CW","20",0,"","",""'

e2e_setup
e2e_accessibility
log="$E2E_STATION/log.txt"
[ -f "$log" ] && [ ! -s "$log" ] || e2e_fail "the station does not start with an empty log.txt"

e2e_start_logging
win="$E2E_LOGGING_WINDOW"

E2E_DATES="$(date -u +%Y/%m/%d)"
# Space leaves the call box for the state box.
xdotool type --delay 20 'w1aw ct'
xdotool key Return
wait_log_lines 1
E2E_DATES="$E2E_DATES $(date -u +%Y/%m/%d)"
expect_log "$w1aw"

# The same call again, same band, mode and county sent: leaving the call box
# reports the duplicate and empties the boxes; nothing is logged. The next
# contact, a home-state one, is typed at once: the window holds the keys for
# three seconds after a duplicate and then handles them in order, so the
# whole contact is logged. The state box offers "ZR"; the county box takes
# an abbreviation that is no beginning of its name, and the log holds the
# full name.
xdotool type --delay 20 'w1aw k1abc zr ptel'
xdotool key Return
wait_log_lines 2
E2E_DATES="$E2E_DATES $(date -u +%Y/%m/%d)"
expect_log "$w1aw" "$k1abc"

# A duplicate refused as the call box is left, then, as an operator who
# listens a moment types: a pause, the refused contact's exchange and its
# Enter, and the next contact straight on; then a duplicate again and the
# next call with a hesitation inside it. The X server stamps each key with
# the time it was typed: the refused contact's keys never join the next
# call, and the call typed haltingly is logged whole.
xdotool type --delay 50 'w1aw '
sleep 1.5   # the operator's pause, part of the typing
xdotool type --delay 50 'ct'
xdotool key Return
xdotool type --delay 50 'n4gry ne'
xdotool key Return
wait_log_lines 3
E2E_DATES="$E2E_DATES $(date -u +%Y/%m/%d)"
xdotool type --delay 50 'w1aw w5a'
sleep 1.3   # a hesitation inside the call
xdotool type --delay 50 'bc tx'
xdotool key Return
wait_log_lines 4
E2E_DATES="$E2E_DATES $(date -u +%Y/%m/%d)"
expect_log "$w1aw" "$k1abc" "$n4gry" "$w5abc"

# A weak call copied as it is heard, in pieces, after a duplicate: every
# letter is kept. Then the refused contact's exchange, a pause, and the next
# call in pieces: the exchange is taken out, the call kept whole.
xdotool type --delay 50 'w1aw kd'
sleep 1.2
xdotool type --delay 50 '3n'
sleep 1.2
xdotool type --delay 50 'xu tx'
xdotool key Return
wait_log_lines 5
E2E_DATES="$E2E_DATES $(date -u +%Y/%m/%d)"
xdotool type --delay 50 'w1aw ct'
sleep 1.2
xdotool type --delay 50 'n'
sleep 1.2
xdotool type --delay 50 '4grz ne'
xdotool key Return
wait_log_lines 6
E2E_DATES="$E2E_DATES $(date -u +%Y/%m/%d)"
expect_log "$w1aw" "$k1abc" "$n4gry" "$w5abc" "$kd3nxu" "$n4grz"

# A duplicate again, and at once the next call and Alt+L (Log "Time Off"):
# the mnemonic waits with the letters and comes in its turn, after them, so
# the letters go in while the clock runs, and the status line then tells of
# the time off (not "Click Log "Time On"!", as when the mnemonic jumps ahead).
xdotool type --delay 20 'w1aw w9xyz'
xdotool key alt+l
e2e_wait_text '^text\|\|W9XYZ$'
e2e_wait_text '^push button\|Log "Time On"\|'
e2e_wait_text '^label\|Logged Off at '
expect_log "$w1aw" "$k1abc" "$n4gry" "$w5abc" "$kd3nxu" "$n4grz"

# File > Exit from the keyboard ends the program and leaves the log as it was.
e2e_focus "$win"
xdotool key alt+f
e2e_wait_text '^menu item\|Exit\|'
xdotool key e
deadline=$((SECONDS + E2E_TIMEOUT))
while e2e_running; do
    [ $SECONDS -lt $deadline ] || e2e_fail "File > Exit did not end the program"
    sleep 0.1
done
expect_log "$w1aw" "$k1abc" "$n4gry" "$w5abc" "$kd3nxu" "$n4grz"
e2e_log "PASS"
