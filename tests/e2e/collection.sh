#!/usr/bin/env bash
# PROJECT → Collection.. as a user opens it: F10, the menu's last item and
# Return. The tree holds the tree of one entry per problem and, in rock/,
# another program's entry of the sample disc. Escape closes the table and
# loads nothing; typing the disc's id narrows the table to its entry, Return
# loads it, and a save writes it back as loading it after a read does.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup wm
[ -d "${TW_COLLECTION_FIXTURE:-}" ] || e2e_fail "TW_COLLECTION_FIXTURE does not name the tree"
db="$E2E_TMP/cddb"
cp -r "$TW_COLLECTION_FIXTURE" "$db"
cp "$TW_E2E_DATA/other-program.cddb" "$db/rock/$TW_SAMPLE_ID"
e2e_icon "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=$db" \
    "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "ENTRYFORMAT=STANDARD" "GENREFOLDERS=LOWERCASE"
e2e_start
win=$(e2e_window "^Trackwright")

# open_collection: the menu by F10, its last item (Collection..) by Up, Return.
open_collection() {
    e2e_keys "$win" F10 Up Return
    table=$(e2e_window "^Collection: ")
}

e2e_note "read in: the entry offered is kept out with Escape"
e2e_keys "$win" r
question=$(e2e_window "Entry found")
e2e_keys "$question" Escape
e2e_gone "Entry found"

e2e_note "Escape closes the table and loads nothing"
open_collection
e2e_shot collection-open
e2e_keys "$table" Escape
e2e_gone "^Collection: "
e2e_focus "$win"
e2e_keys "$win" ctrl+s
req=$(e2e_window "Enter the Artists name first")
e2e_keys "$req" Return
e2e_gone "Enter the Artists name first"

e2e_note "the disc's id typed into the filter, Return: its entry is loaded"
open_collection
e2e_type "$table" "$TW_SAMPLE_ID"
e2e_shot collection-filtered
e2e_keys "$table" Return
e2e_gone "^Collection: "
e2e_shot collection-loaded

e2e_note "saved at once: the entry comes back as after loading it from the read"
e2e_focus "$win"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_keys "$chooser" d
entry="$db/rock/$TW_SAMPLE_ID"
e2e_wait_saved "$win" "$entry"
cmp "$TW_E2E_DATA/other-program-saved.cddb" "$entry" ||
    { diff "$TW_E2E_DATA/other-program-saved.cddb" "$entry" >&2; e2e_fail "the saved entry differs"; }
e2e_note "passed"
