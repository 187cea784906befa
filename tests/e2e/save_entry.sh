#!/usr/bin/env bash
# A whole disc as a user does it: read the sample disc in, confirm artist,
# disc title and year, type three titles, save with Ctrl+S into the Rock
# directory, and compare the entry with the expected file byte for byte.
# Then a save without confirmations shows its requester and writes nothing.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup

e2e_start
win=$(e2e_window "^Trackwright")
e2e_note "a save before any disc is read in"
e2e_keys "$win" ctrl+s
req=$(e2e_window "Place a CD in the Drive first")
e2e_keys "$req" Return
e2e_gone "Place a CD in the Drive first"

e2e_note "read in, confirm the fields"
e2e_enter_sample "$win"

e2e_note "titles row by row, starting from row 1 of the list"
e2e_click_title_row1 "$win"
for title in "Opening" "Second Song" "3 Third, and last"; do
    e2e_type "$win" "$title"
    e2e_keys "$win" Return
done
e2e_shot main-window-filled

e2e_note "save into Rock"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_shot genre-chooser
e2e_keys "$chooser" r d
entry="$E2E_TMP/db/Rock/$TW_SAMPLE_ID"
e2e_wait_file "$entry"
e2e_wait_saved "$win" "$entry"
# The expected file names the path the entry was written to.
sed "s|@DB@|$E2E_TMP/db|" "$TW_E2E_DATA/sample-rock.xmcd" >"$E2E_TMP/expected"
cmp "$E2E_TMP/expected" "$entry" || { diff "$E2E_TMP/expected" "$entry" >&2; e2e_fail "the entry differs"; }

e2e_note "a second save needs the confirmations again"
e2e_keys "$win" Escape
e2e_keys "$win" ctrl+s
req=$(e2e_window "Enter the Artists name first")
e2e_shot missing-confirmation
e2e_keys "$req" Return
e2e_gone "Enter the Artists name first"
[ "$(find "$E2E_TMP/db" -type f | wc -l)" -eq 1 ] || e2e_fail "the refused save wrote a file"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS"
