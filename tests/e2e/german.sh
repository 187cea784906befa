#!/usr/bin/env bash
# Under German the icon's English keys still work (the sample disc is read
# in), the marked letters are the keys that act, and the entry lands in the
# standard genre directory with the standard genre name.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup wm
cp -r "$(dirname "$TW_PROGRAM")/catalogs" "$E2E_TMP/app/catalogs"

e2e_start LANGUAGE=de
win=$(e2e_window "^Trackwright")
e2e_keys "$win" r
e2e_keys "$win" a
e2e_type "$win" "Die Beispielspieler"
e2e_keys "$win" Return
e2e_type "$win" "Zwoelf kleine Stuecke"
e2e_keys "$win" Return
e2e_type "$win" "1994"
e2e_keys "$win" Return
e2e_shot german-main-window
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Braucht weitere Angaben")
e2e_shot german-genre-chooser
# "Klassik (C)" is marked on C, "ERLEDIGT!" on D.
e2e_keys "$chooser" c d
entry="$E2E_TMP/db/Classical/$TW_SAMPLE_ID"
e2e_wait_file "$entry"
e2e_wait_saved "$win" "$entry"
grep -qx "DGENRE=Classical" "$entry" || e2e_fail "the entry's genre line is not the standard name"
grep -qx "DTITLE=Die Beispielspieler / Zwoelf kleine Stuecke" "$entry" || e2e_fail "the title line differs"
grep -qx "DYEAR=1994" "$entry" || e2e_fail "the year line differs"
[ "$(find "$E2E_TMP/db" -type f | wc -l)" -eq 1 ] || e2e_fail "more than one file was written"
echo "PASS"
