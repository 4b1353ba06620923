#!/usr/bin/env bash
# The program killed (SIGKILL: no unload, no flush) right after a band change
# from the Band menu leaves "QSOpref.txt" whole: the 25 lines of the old
# preferences or of the new ones, never a cut or empty file. Killed once as
# the Enter on the menu item is sent and once as the window shows the new band
# (the file is then being written, or written), in turn.
. "$(dirname "$0")/lib.sh"

e2e_setup
e2e_accessibility
prefs="$E2E_STATION/QSOpref.txt"
old="$E2E_ROOT/QSOpref.old"
cp "$prefs" "$old"
[ "$(grep -c $'\r$' "$old")" = 25 ] || e2e_fail "the shipped QSOpref.txt is not 25 CR LF lines"

# The file is the old one, or the old one with the band on line 10 changed to
# the band picked.
expect_whole() {
    local band="$1" line10
    [ -f "$prefs" ] || e2e_fail "QSOpref.txt is gone"
    cmp -s "$prefs" "$old" && return 0
    [ "$(wc -l <"$prefs")" = 25 ] && [ "$(grep -c $'\r$' "$prefs")" = 25 ] \
        || e2e_fail "QSOpref.txt is not 25 CR LF lines:"$'\n'"$(cat -A "$prefs")"
    line10="$(sed -n 10p "$prefs" | tr -d '\r')"
    [ "$line10" = "\"$band\"" ] || e2e_fail "QSOpref.txt holds band $line10, not the old one or \"$band\""
    cmp -s <(sed 10d "$prefs") <(sed 10d "$old") || e2e_fail "QSOpref.txt changed beyond its band:"$'\n'"$(cat -A "$prefs")"
}

kill_now() {
    kill -KILL "$E2E_PID"
    wait "$E2E_PID" 2>/dev/null || true
}

for round in 1 2 3 4; do
    e2e_start_logging
    # The Band menu opens on its first item, "80"; one step down is "40".
    xdotool key alt+b
    e2e_wait_text '^menu item\|40\|'
    xdotool key Down
    if [ $((round % 2)) = 1 ]; then
        xdotool key Return
        kill_now
    else
        xdotool key Return
        e2e_wait_text '^label\|40\|$'
        kill_now
    fi
    expect_whole 40
    e2e_log "round $round: QSOpref.txt whole, band $(sed -n 10p "$prefs" | tr -d '\r')"
    # The next round starts over from the shipped preferences.
    cp "$old" "$prefs"
done
e2e_log "PASS"
