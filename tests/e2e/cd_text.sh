#!/usr/bin/env bash
# A disc with CD-TEXT: reading it in fills artist, disc title and title rows
# and says so in the title bar; confirmed with Return and saved, the entry
# carries the disc's texts.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup

truncate -s $((49570 * 2352)) "$E2E_TMP/three.bin"
cat >"$E2E_TMP/three.cue" <<'CUE'
PERFORMER "The Band"
TITLE "First Album"
FILE "three.bin" BINARY
  TRACK 01 AUDIO
    TITLE "Opening"
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    TITLE "Café Song"
    INDEX 01 03:39:37
  TRACK 03 AUDIO
    INDEX 01 07:13:02
CUE
e2e_icon "DEVICENAME=$E2E_TMP/three.cue" "UNITNUMBER=0" "DBASEPATHNAME=$E2E_TMP/db" \
    "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html"

e2e_start
win=$(e2e_window "^Trackwright")
e2e_note "read in: the draft from the disc"
e2e_keys "$win" r
e2e_window "CD-TEXT" >/dev/null
e2e_shot cd-text-draft

e2e_note "a save before the confirmations is refused"
e2e_keys "$win" ctrl+s
req=$(e2e_window "Enter the Artists name first")
e2e_keys "$req" Return
e2e_gone "Enter the Artists name first"

e2e_note "confirm artist and title with Return, type the year"
e2e_keys "$win" a
e2e_keys "$win" Return
e2e_keys "$win" Return
e2e_keys "$win" ctrl+a
e2e_type "$win" "2001"
e2e_keys "$win" Return

e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_keys "$chooser" r d
entry="$E2E_TMP/db/Rock/13029403"
e2e_wait_file "$entry"
e2e_wait_saved "$win" "$entry"
for line in "DTITLE=The Band / First Album" "DYEAR=2001" "TTITLE0=Opening" "TTITLE1=Café Song" \
    "TTITLE2=Title Not Supplied!"; do
    grep -qxF "$line" "$entry" || { cat "$entry" >&2; e2e_fail "the entry lacks '$line'"; }
done
echo "PASS"
