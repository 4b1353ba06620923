#!/usr/bin/env bash
# An out-of-state start: "No" to "Are you in Kerrowan?" in the setup window
# and a click on "Done" open the out-of-state logging window on the existing
# log.
. "$(dirname "$0")/lib.sh"

e2e_setup
e2e_accessibility
e2e_make_log 11000 "$E2E_STATION/log.txt"
cp "$E2E_STATION/log.txt" "$E2E_ROOT/log.before"

e2e_start
logo="$(e2e_wait_window '^Corvane Software$')"
e2e_click "$logo" 100 100 2>/dev/null || true   # it may have closed itself already

setup="$(e2e_wait_window 'Setup Information')"
e2e_wait_text '^panel\|Are you in Kerrowan\?\|'
e2e_focus "$setup"
e2e_click_control 'radio button' 'No'
e2e_click_control 'push button' 'Done'

question="$(e2e_wait_window '^Open existing log\?$')"
e2e_focus "$question"
xdotool key y
e2e_wait_window_gone '^Open existing log\?$'

e2e_wait_window "^Corvane's ZR State QSO Party Contest Log 1\.6 " >/dev/null
e2e_wait_text '^label\|Counties To Go - 75\|'
texts="$(e2e_texts)"
for want in 'label\|Counties Worked - 25\|' 'label\|Total PH Contacts \.+\|' 'label\|Total CW Contacts \.+\|' \
            'label\|3,666\|' 'label\|7,334\|' 'label\|733,350\|' 'label\|N0CALL\|' \
            'label\|Select a band and mode\. Click Log "Time On" below!\|' '\|K11000AB\|'; do
    grep -qE -- "$want" <<<"$texts" || e2e_fail "the out-of-state window does not show /$want/"
done
for unwanted in 'States and Provinces Worked' 'St / Prv / Country' 'State/Prov/Cntr' 'ZR County'; do
    grep -q -- "$unwanted" <<<"$texts" && e2e_fail "the out-of-state window shows '$unwanted'"
done

cmp -s "$E2E_STATION/log.txt" "$E2E_ROOT/log.before" || e2e_fail "log.txt changed at start-up"
e2e_running || e2e_fail "the program ended"
e2e_log "PASS"
