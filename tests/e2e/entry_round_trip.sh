#!/usr/bin/env bash
# An entry that another program wrote (a DTITLE over two lines and longer
# than the fields hold, a free-text genre, EXTD and EXTT text, revision 4)
# is found after "Read in CD!", loaded with Return, saved again with Ctrl+S
# and DONE!, and comes back with the same texts and revision 5; Open.. on
# a file that is not an entry says why. The icon
# asks for the standard form and the readers' lower-case folders.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup

db="$E2E_TMP/cddb"
mkdir -p "$db/rock"
cp "$TW_E2E_DATA/other-program.cddb" "$db/rock/$TW_SAMPLE_ID"
e2e_icon "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=$db" \
    "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "ENTRYFORMAT=STANDARD" "GENREFOLDERS=LOWERCASE"

e2e_start
win=$(e2e_window "^Trackwright")
e2e_note "read in: the entry in rock/ is offered; Escape keeps the fields empty"
e2e_keys "$win" r
question=$(e2e_window "Entry found")
e2e_shot entry-found
e2e_keys "$question" Escape
e2e_gone "Entry found"
e2e_keys "$win" ctrl+s
req=$(e2e_window "Enter the Artists name first")
e2e_keys "$req" Return
e2e_gone "Enter the Artists name first"

e2e_note "read in again: Return loads"
e2e_keys "$win" r
question=$(e2e_window "Entry found")
e2e_keys "$question" Return
e2e_gone "Entry found"
e2e_shot entry-loaded

e2e_note "save at once: the loaded fields count as confirmed"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_shot chooser-marks-rock
e2e_keys "$chooser" d
entry="$db/rock/$TW_SAMPLE_ID"
e2e_wait_saved "$win" "$entry"
cmp "$TW_E2E_DATA/other-program-saved.cddb" "$entry" ||
    { diff "$TW_E2E_DATA/other-program-saved.cddb" "$entry" >&2; e2e_fail "the saved entry differs"; }
[ "$(find "$db" -type f | wc -l)" -eq 1 ] || e2e_fail "the save wrote another file"

e2e_note "Open.. (the O key) on a file that is not an entry: it says why"
echo hello >"$E2E_TMP/not-an-entry"
e2e_keys "$win" o
requester=$(e2e_window "Choose an entry file")
e2e_shot open-requester
e2e_type "$requester" "$E2E_TMP/not-an-entry"
e2e_keys "$requester" Return
report=$(e2e_window "Entry NOT loaded")
e2e_shot not-loaded
e2e_keys "$report" Return
e2e_gone "Entry NOT loaded"

kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS"
