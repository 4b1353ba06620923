#!/usr/bin/env bash
# A later start: the folders are there with files in them and another
# program's shared XML (no final line end). The logo closes by itself, the
# setup window opens, and nothing that was there is changed.
. "$(dirname "$0")/lib.sh"

e2e_setup
base="$HOME/Documents/Corvane Software"
mkdir -p "$base/Kerrowan/BACKUP" "$base/Shared"
echo "kept" >"$base/Kerrowan/BACKUP/old-backup.txt"
xml="$base/Shared/SharedUserPreferences.xml"
printf '<?xml version="1.0" encoding="UTF-8" ?>\r\n<OWN_CALL>K1ABC</OWN_CALL>\r\n<OTHER_PROGRAM>x</OTHER_PROGRAM>' >"$xml"
cp "$xml" "$E2E_ROOT/xml.before"

e2e_start
e2e_wait_window '^Corvane Software$' >/dev/null
# No click: the logo goes by its own timer (whose time the start-up test
# checks).
e2e_wait_window_gone '^Corvane Software$'
e2e_wait_window 'Setup Information' >/dev/null

cmp -s "$xml" "$E2E_ROOT/xml.before" || e2e_fail "the shared XML changed at start-up"
[ "$(cat "$base/Kerrowan/BACKUP/old-backup.txt")" = kept ] || e2e_fail "backup folder changed"
e2e_running || e2e_fail "the program ended"
e2e_log "PASS"
