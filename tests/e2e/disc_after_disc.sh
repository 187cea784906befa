#!/usr/bin/env bash
# Disc after disc as a user sits with a shelf: SESSION=YES and a virtual
# drive fed from a disc stack. After the first disc's entry is saved the
# tray opens, the next disc goes in by itself and is read in without a key;
# the title bar counts the sitting's discs. Then Next disc (Ctrl+N) opens
# the tray with no disc left to put in: the window keeps answering while it
# waits, and Escape stops the wait.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup wm

printf '# the shelf\nsample.toc\nsecond.toc\n' >"$E2E_TMP/shelf.discs"
echo "1 2 30000 150 15000" >"$E2E_TMP/second.toc"
e2e_icon "DEVICENAME=$E2E_TMP/shelf.discs" "UNITNUMBER=0" "DBASEPATHNAME=$E2E_TMP/db" \
    "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "SESSION=YES"

e2e_start
win=$(e2e_window "^Trackwright")

e2e_note "the first disc: read in, confirm, save into Rock"
e2e_enter_sample "$win"
e2e_wait_until 10 e2e_title_has "$win" "[discs this sitting: 1]" || e2e_fail "the title bar does not count the first disc"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_keys "$chooser" r d
e2e_wait_file "$E2E_TMP/db/Rock/$TW_SAMPLE_ID"

e2e_note "the tray opens and the window waits; the next disc is read in without a key"
e2e_wait_until 10 e2e_title_has "$win" "put in the next disc" || e2e_fail "the window does not wait for the next disc"
e2e_shot waiting-for-next-disc
e2e_wait_until 15 e2e_title_has "$win" "[discs this sitting: 2]" || e2e_fail "the next disc was not read in"
e2e_title_has "$win" "put in the next disc" && e2e_fail "still waiting after the disc was read"
e2e_title_has "$win" "entry written to" && e2e_fail "the title bar still names the first disc's entry"
e2e_shot next-disc-read

e2e_note "Next disc with none left: the window answers while it waits, Escape stops it"
e2e_keys "$win" ctrl+n
e2e_wait_until 10 e2e_title_has "$win" "put in the next disc" || e2e_fail "Ctrl+N does not wait for a disc"
e2e_handled "$win" || e2e_fail "the window does not answer while it waits"
e2e_title_has "$win" "put in the next disc" || e2e_fail "the wait ended by itself"
e2e_keys "$win" Escape
e2e_wait_until 10 e2e_title_has "$win" "no longer waiting" || e2e_fail "Escape did not stop the wait"
e2e_title_has "$win" "[discs this sitting: 2]" || e2e_fail "the count changed without a disc"
[ "$(find "$E2E_TMP/db" -type f | wc -l)" -eq 1 ] || e2e_fail "a file other than the one saved was written"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS"
