#!/usr/bin/env bash
# Save To under a name typed into the file requester, which starts in the
# database root (given as "~/db") and offers the disc identifier; the genre
# is not asked.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup
mkdir -p "$E2E_TMP/home/db"
e2e_icon "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=~/db"

e2e_start
win=$(e2e_window "^Trackwright")
e2e_keys "$win" r
e2e_keys "$win" a
e2e_type "$win" "Artist"
e2e_keys "$win" Return
e2e_type "$win" "Album"
e2e_keys "$win" Return
e2e_keys "$win" ctrl+a
e2e_type "$win" "2001"
e2e_keys "$win" Return

e2e_keys "$win" ctrl+t
dialog=$(e2e_window "Enter a different File Name to save to")
e2e_shot file-requester
[ -n "$(xdotool search --onlyvisible --name "Enter a different File Name" 2>/dev/null)" ] || e2e_fail "no file requester"
e2e_keys "$dialog" ctrl+a
e2e_type "$dialog" "chosen-entry"
e2e_keys "$dialog" Return
e2e_wait_file "$E2E_TMP/home/db/chosen-entry"
grep -qx "DISCID=$TW_SAMPLE_ID" "$E2E_TMP/home/db/chosen-entry" || e2e_fail "the entry lacks its DISCID line"
grep -qx "DTITLE=Artist / Album" "$E2E_TMP/home/db/chosen-entry" || e2e_fail "the entry lacks its DTITLE line"
grep -qx "DGENRE=Rock" "$E2E_TMP/home/db/chosen-entry" || e2e_fail "the entry lacks the genre it started with"
[ -z "$(xdotool search --onlyvisible --name "Needs more input" 2>/dev/null)" ] || e2e_fail "Save To asked for the genre"
echo "PASS"
