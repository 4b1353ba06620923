#!/usr/bin/env bash
# An out-of-state start: "No" to "Are you in Kerrowan?" in the setup window
# and a click on "Done" open the out-of-state logging window on the existing
# log.
. "$(dirname "$0")/lib.sh"

e2e_start_over_full_log
setup="$E2E_SETUP_WINDOW"
e2e_wait_text '^panel\|Are you in Kerrowan\?\|'
e2e_focus "$setup"
e2e_click_control 'radio button' 'No'
e2e_click_control 'push button' 'Done'

e2e_open_existing_log

e2e_wait_window "^Corvane's ZR State QSO Party Contest Log 1\.6 " >/dev/null
e2e_wait_texts '^label\|Counties To Go - 75\|' 'label\|Counties Worked - 25\|' 'label\|Total PH Contacts \.+\|' \
               'label\|Total CW Contacts \.+\|' 'label\|3,666\|' 'label\|7,334\|' 'label\|733,350\|' \
               'label\|N0CALL\|' 'label\|Select a band and mode\. Click Log "Time On" below!\|' '\|K11000AB\|'
texts="$(e2e_texts)"
for unwanted in 'States and Provinces Worked' 'St / Prv / Country' 'State/Prov/Cntr' 'ZR County'; do
    grep -q -- "$unwanted" <<<"$texts" && e2e_fail "the out-of-state window shows '$unwanted'"
done

cmp -s "$E2E_STATION/log.txt" "$E2E_ROOT/log.before" || e2e_fail "log.txt changed at start-up"
e2e_running || e2e_fail "the program ended"
e2e_log "PASS"
