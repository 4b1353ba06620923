#!/usr/bin/env bash
# A start with a full log of 11000 contacts in the station folder: the setup
# window is answered from the keyboard, "Open existing log?" with Yes, and the
# in-state logging window opens with the log's figures. "log.txt" is not
# changed by the start.
. "$(dirname "$0")/lib.sh"

e2e_start_over_full_log
setup="$E2E_SETUP_WINDOW"
e2e_focus "$setup"
e2e_wait_text '^text\|\|N0CALL$'
xdotool key ctrl+a
xdotool type --delay 10 'k1abc'
e2e_wait_text '^text\|\|K1ABC$'   # the call box upper-cases what is typed
xdotool key Return

e2e_open_existing_log

title="Corvane's ZR State QSO Party Contest Log 1.6$(printf '%41s' '')www.corvane.example"
win="$(e2e_wait_window "^Corvane's ZR State QSO Party Contest Log 1\.6 ")"
[ "$(xdotool getwindowname "$win")" = "$title" ] || e2e_fail "logging window caption: $(xdotool getwindowname "$win")"
e2e_wait_window_gone 'Setup Information'

# The in-state design, loaded with the log's figures.
e2e_wait_texts '^label\|Recent Contacts\|' 'label\|Score Statistics\|' 'label\|ZR County\|' \
               'label\|St / Prv / Country\|' 'label\|States and Provinces Worked: 6\|' 'label\|Cnty Wkd - 25\|' \
               'label\|Cnty Rem - 75\|' 'label\|7,334\|' 'label\|3,666\|' 'label\|K1ABC\|' \
               'label\|Select a band, mode and Click Log "Time On"!\|' '\|K11000AB\|'
texts="$(e2e_texts)"
grep -q 'Counties To Go' <<<"$texts" && e2e_fail "out-of-state caption in the in-state window"

cmp -s "$E2E_STATION/log.txt" "$E2E_ROOT/log.before" || e2e_fail "log.txt changed at start-up"
e2e_running || e2e_fail "the program ended"
e2e_log "PASS"
