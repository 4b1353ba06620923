#!/usr/bin/env bash
# With no window manager to hand out the focus, the logging window takes it
# itself when it first shows: typing right after it appears (no click, no
# window focus from the test) goes into the call box.
. "$(dirname "$0")/lib.sh"

e2e_setup
e2e_accessibility

e2e_start
logo="$(e2e_wait_window '^Corvane Software$')"
e2e_click "$logo" 100 100 2>/dev/null || true   # it may have closed itself already

setup="$(e2e_wait_window 'Setup Information')"
e2e_wait_text '^panel\|Are you in Kerrowan\?\|'
e2e_focus "$setup"
e2e_click_control 'push button' 'Done'

question="$(e2e_wait_window '^Open existing log\?$')"
e2e_focus "$question"
xdotool key y
e2e_wait_window_gone '^Open existing log\?$'

win="$(e2e_wait_window "^Corvane's ZR State QSO Party Contest Log 1\.6 ")"
e2e_wait_window_gone 'Setup Information'
e2e_wait_text '^label\|Recent Contacts\|'

e2e_wait_focused "$win"
xdotool type --delay 20 'w1xyz'
e2e_wait_text '^text\|\|W1XYZ$'   # the call box upper-cases what is typed

e2e_running || e2e_fail "the program ended"
e2e_log "PASS"
