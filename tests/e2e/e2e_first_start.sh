#!/usr/bin/env bash
# A first start in a fresh station folder and a fresh home: the logo shows and
# goes on a click, the data folders are made, and the setup window opens.
. "$(dirname "$0")/lib.sh"

e2e_setup
docs="$HOME/Documents"
[ ! -e "$docs" ] || e2e_fail "a fresh home has no documents folder yet"

e2e_start
logo="$(e2e_wait_window '^Corvane Software$')"
e2e_log "logo window $logo"
e2e_click "$logo" 100 100
e2e_wait_window_gone '^Corvane Software$'

setup="$(e2e_wait_window 'Setup Information')"
e2e_log "setup window $setup"
[ "$(xdotool getwindowname "$setup")" = " Setup Information" ] || e2e_fail "setup window caption"

base="$docs/Corvane Software"
e2e_expect_dir "$base/Kerrowan"
e2e_expect_dir "$base/Kerrowan/BACKUP"
e2e_expect_dir "$base/Shared"
# Nothing is written to the shared XML until the setup window saves it.
[ ! -e "$base/Shared/SharedUserPreferences.xml" ] || e2e_fail "XML written at start-up"
# The station folder is untouched: the shipped files only.
cmp -s "$E2E_STATION/log.txt" "$ZR_SOURCE_DIR/data/log.txt" || e2e_fail "log.txt changed"
e2e_running || e2e_fail "the program ended"
e2e_log "PASS"
