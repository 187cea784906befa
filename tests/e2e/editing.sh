#!/usr/bin/env bash
# Editing loses nothing, by keys or by mouse. A loaded entry: Up, Return,
# Return keep rows 1 and 2, End and a letter edit row 3; a title typed into
# a row and a year typed after a click on its field are kept when the user
# clicks elsewhere; Tab and Shift+Tab reach every field and the buttons from
# the title field; the close button asks while typing is unsaved and Escape
# keeps the program; Escape in the genre chooser writes nothing; a read with
# unsaved typing keeps it on Return; two entries in two folders are listed.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup wm

db="$E2E_TMP/cddb"
mkdir -p "$db/rock"
entry="$db/rock/$TW_SAMPLE_ID"
cp "$TW_E2E_DATA/other-program.cddb" "$entry"
e2e_icon "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=$db" \
    "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "ENTRYFORMAT=STANDARD" "GENREFOLDERS=LOWERCASE"

# save_and_wait: Ctrl+S, DONE! in the chooser, then waits for the revision to grow.
save_and_wait() {
    local before
    before=$(grep -m1 '^# Revision:' "$entry")
    e2e_keys "$win" ctrl+s
    chooser=$(e2e_window "Needs more input") || exit 1
    e2e_keys "$chooser" d
    e2e_gone "Needs more input"
    for _ in $(seq 1 100); do
        [ "$(grep -m1 '^# Revision:' "$entry")" != "$before" ] && return 0
        sleep 0.1
    done
    e2e_fail "the entry was not saved again"
}
title() { grep "^TTITLE$1=" "$entry"; }

e2e_start
win=$(e2e_window "^Trackwright") || exit 1
e2e_keys "$win" r
question=$(e2e_window "Entry found") || exit 1
e2e_keys "$question" Return
e2e_gone "Entry found"
sleep 0.5

e2e_note "Up, Return, Return keep rows 1 and 2; End and a letter edit row 3"
e2e_keys "$win" Up Return Return End x Return
sleep 0.5
save_and_wait
[ "$(title 0)" = "TTITLE0=Opening" ] || e2e_fail "row 1 changed: $(title 0)"
[ "$(title 1)" = "TTITLE1=Second Song" ] || e2e_fail "row 2 changed: $(title 1)"
[ "$(title 2)" = "TTITLE2=Third, and Last?x" ] || e2e_fail "row 3 not edited: $(title 2)"
[ "$(title 3)" = "TTITLE3=Fourth" ] || e2e_fail "row 4 changed: $(title 3)"
[ "$(title 11)" = "TTITLE11=Finale" ] || e2e_fail "row 12 changed: $(title 11)"

e2e_note "a row typed into and left by a click, and a year typed after a click on its field"
e2e_click_title_row1 "$win"
e2e_keys "$win" End y
e2e_click "$win" 570 66 # the year field
e2e_type "$win" 1988
e2e_click_artist "$win" # leaves the year field by a click
e2e_keys "$win" Return Return Escape # a save clears the confirmations: artist and title again
save_and_wait
[ "$(title 0)" = "TTITLE0=Openingy" ] || e2e_fail "the row left by a click was lost: $(title 0)"
grep -q '^DYEAR=1988$' "$entry" || e2e_fail "the year typed after a click: $(grep '^DYEAR' "$entry")"
[ "$(title 1)" = "TTITLE1=Second Song" ] || e2e_fail "row 2 changed: $(title 1)"

e2e_note "Tab and Shift+Tab from the title field reach the fields and the buttons"
e2e_click_title_entry "$win"
e2e_keys "$win" shift+Tab # the year
e2e_type "$win" 2001
e2e_keys "$win" shift+Tab shift+Tab End # the artist
e2e_type "$win" " Q"
e2e_keys "$win" Tab Tab Tab Tab Tab Tab # disc title, year, title field, Read in, Load, Eject
e2e_keys "$win" space
for _ in $(seq 1 50); do
    xdotool getwindowname "$win" | grep -q "tray opened" && break
    sleep 0.1
done
xdotool getwindowname "$win" | grep -q "tray opened" || e2e_fail "Tab did not reach EJECT!: $(xdotool getwindowname "$win")"
e2e_keys "$win" l
sleep 0.5
e2e_keys "$win" d Return Escape
save_and_wait
grep -q '^DYEAR=2001$' "$entry" || e2e_fail "the year typed after Shift+Tab: $(grep '^DYEAR' "$entry")"
grep -q '^DTITLE=The Sample Players Q / ' "$entry" || e2e_fail "the artist typed after Shift+Tab: $(grep -m1 '^DTITLE' "$entry")"

e2e_note "with nothing unsaved the close button ends at once, with 0"
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers alt+F4
code=0
e2e_wait_exit 10 || code=$?
[ "$code" -eq 0 ] || e2e_fail "the close button ended with $code"

e2e_note "a read with unsaved typing: Return in the offer keeps it"
cp "$entry" "$E2E_TMP/saved"
e2e_start
win=$(e2e_window "^Trackwright") || exit 1
e2e_keys "$win" r
question=$(e2e_window "Entry found") || exit 1
e2e_keys "$question" Escape
e2e_gone "Entry found"
e2e_keys "$win" a
e2e_type "$win" "Zed"
e2e_keys "$win" Tab # stores and confirms what was typed, on to the disc title
e2e_type "$win" "Typed Title"
e2e_keys "$win" Return # on to the year
e2e_type "$win" 1977
e2e_keys "$win" Return Escape
e2e_keys "$win" r
question=$(e2e_window "Entry found") || exit 1
e2e_shot unsaved-typing-offer
e2e_keys "$question" Return
e2e_gone "Entry found"

e2e_note "the close button with unsaved typing asks; Escape keeps the program"
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers alt+F4
quit=$(e2e_window "User Sanity Check") || exit 1
e2e_keys "$quit" Escape
e2e_gone "User Sanity Check"
sleep 0.5
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the close button ended the program over unsaved typing"

e2e_note "Escape in the genre chooser writes nothing"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input") || exit 1
e2e_keys "$chooser" b Escape
e2e_gone "Needs more input"
sleep 0.5
cmp -s "$E2E_TMP/saved" "$entry" || e2e_fail "the cancelled save wrote the entry"
[ ! -e "$db/blues" ] || e2e_fail "the cancelled save made the blues folder"

e2e_note "saved over the entry it declined, the typing kept over the read is in the entry"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input") || exit 1
e2e_keys "$chooser" r d
replace=$(e2e_window "The Entry Exists Already") || exit 1
e2e_keys "$replace" Tab space # REPLACE IT!
for _ in $(seq 1 100); do
    grep -q '^DTITLE=Zed / ' "$entry" && break
    sleep 0.1
done
grep -q '^DTITLE=Zed / Typed Title$' "$entry" || e2e_fail "the typing kept over the read: $(grep -m1 '^DTITLE' "$entry")"
grep -q '^DYEAR=1977$' "$entry" || e2e_fail "the year: $(grep '^DYEAR' "$entry")"

e2e_note "unsaved typing again: Quit Program! in the close button's question ends with 0"
e2e_keys "$win" a
e2e_type "$win" "!"
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers alt+F4
quit=$(e2e_window "User Sanity Check") || exit 1
e2e_keys "$quit" Tab space # Tab moves from CONTINUE! to Quit Program!
code=0
e2e_wait_exit 10 || code=$?
[ "$code" -eq 0 ] || e2e_fail "Quit Program! ended with $code"

e2e_note "entries in two category folders are both offered"
mkdir -p "$db/misc"
cp "$TW_E2E_DATA/other-program.cddb" "$db/misc/$TW_SAMPLE_ID"
e2e_start
win=$(e2e_window "^Trackwright") || exit 1
e2e_keys "$win" r
list=$(e2e_window "Entries of this disc") || exit 1
e2e_shot entries-listed
e2e_keys "$list" Escape
e2e_gone "Entries of this disc"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS"
