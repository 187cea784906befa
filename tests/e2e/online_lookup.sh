#!/usr/bin/env bash
# The online lookup on the real program, against the local test server:
# the exact match offered after a read, loaded with Return and saved with
# Ctrl+S and DONE!; a server that never answers, cancelled with Escape while
# the window keeps answering; several matches offered as a list; an answer
# held while a field is typed in, offered once the field is left by Return
# or by a click beside it; and no request at all without an address.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup
requests_are() { [ "$(wc -l <"$E2E_TMP/requests" 2>/dev/null)" = "$1" ]; }
answers_are() { [ "$(wc -l <"$E2E_TMP/answers" 2>/dev/null)" = "$1" ]; }
# run_app [EMAIL]: a fresh program with an empty database, looking up at $URL.
run_app() {
    [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null && wait "$E2E_APP_PID" 2>/dev/null
    find "$E2E_TMP/db" -type f -delete
    e2e_icon "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=$E2E_TMP/db" \
        "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "CDDBSERVER=$URL" "CDDBEMAIL=${1:-}" "CDDBTIMEOUT=60" "MBLOOKUP=NO"
    e2e_start
    win=$(e2e_window "^Trackwright")
}

e2e_note "the exact match: offered after the read, Return loads it, Ctrl+S and DONE! save it"
e2e_serve "$TW_LOOKUP_FIXTURES/exact"
run_app jo@example.org
e2e_keys "$win" r
offer=$(e2e_window "Online lookup")
e2e_shot lookup-offer
e2e_keys "$offer" Return
e2e_gone "Online lookup"
e2e_shot lookup-loaded
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_keys "$chooser" d
entry="$E2E_TMP/db/Rock/$TW_SAMPLE_ID"
e2e_wait_file "$entry"
e2e_wait_saved "$win" "$entry"
grep -q "^DTITLE=The Sample Players / Twelve Little Pieces" "$entry" || { cat "$entry" >&2; e2e_fail "the server's titles were not saved"; }
grep -q "^TTITLE11=Piece 12" "$entry" || { cat "$entry" >&2; e2e_fail "the track titles were not saved"; }
grep -q "^DYEAR=1999" "$entry" || { cat "$entry" >&2; e2e_fail "the year was not saved"; }
grep -q "hello=jo+example.org+Trackwright+1.1&proto=6" "$E2E_TMP/requests" ||
    { cat "$E2E_TMP/requests" >&2; e2e_fail "the hello lacks the address or proto=6"; }
[ "$(wc -l <"$E2E_TMP/requests")" -eq 2 ] || e2e_fail "not one query and one read"

e2e_note "a server that never answers: the title says so, Escape cancels, the window answers"
e2e_serve "$TW_LOOKUP_FIXTURES/exact" silent
run_app jo@example.org
e2e_keys "$win" r
e2e_window "looking the disc up at 127.0.0.1" >/dev/null
e2e_shot lookup-running
e2e_keys "$win" Escape
e2e_gone "looking the disc up"
e2e_keys "$win" ctrl+s
req=$(e2e_window "Enter the Artists name first")
e2e_keys "$req" Return
e2e_gone "Enter the Artists name first"
[ -z "$(xdotool search --onlyvisible --name 'Online lookup' 2>/dev/null)" ] || e2e_fail "the cancelled lookup still said something"
[ "$(find "$E2E_TMP/db" -type f | wc -l)" -eq 0 ] || e2e_fail "something was saved"

e2e_note "several matches: a list, the second picked, loaded and saved under its genre"
e2e_serve "$TW_LOOKUP_FIXTURES/several"
run_app jo@example.org
e2e_keys "$win" r
list=$(e2e_window "several entries")
e2e_shot lookup-list
e2e_keys "$list" Down Return
e2e_gone "several entries"
# The picked entry is read and loaded once the title no longer says so.
# Ticks, which collect the read, go to the active window only, and without a
# window manager the main window may not get the keyboard back when the list
# closes: it is given it, as the keys after this would.
e2e_wait_until 10 requests_are 2 || e2e_fail "the picked entry was not asked for"
e2e_focus "$win"
e2e_gone "looking the disc up"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_keys "$chooser" d
entry="$E2E_TMP/db/Jazz/$TW_SAMPLE_ID"
e2e_wait_file "$entry"
e2e_wait_saved "$win" "$entry"
grep -q "^DTITLE=The Sample Trio / Café Standards" "$entry" || { cat "$entry" >&2; e2e_fail "the picked entry was not saved"; }

# Reads the disc and types into the artist field while a slow server
# answers: the answer arrives while the field is still being typed in.
answer_while_typing() {
    e2e_serve "$TW_LOOKUP_FIXTURES/exact" slow # answers after 3 s
    run_app jo@example.org
    e2e_keys "$win" r
    e2e_click_artist "$win"
    e2e_type "$win" "My"
    e2e_wait_until 10 requests_are 2
    [ "$(wc -l <"$E2E_TMP/requests")" -eq 2 ] || e2e_fail "the lookup did not run"
    e2e_wait_until 10 answers_are 2 || e2e_fail "the server did not answer the read"
    # The program takes a finished request at its next tick, a tenth of a
    # second on; nothing shows that it has.
    sleep 0.3
}

e2e_note "an answer that arrives while a field is typed in waits until the field is left"
answer_while_typing
e2e_type "$win" " Draft"
[ -z "$(xdotool search --onlyvisible --name 'Online lookup' 2>/dev/null)" ] || e2e_fail "the offer came while a field was typed in"
e2e_keys "$win" Return Return
offer=$(e2e_window "Online lookup")
e2e_keys "$offer" Escape
e2e_gone "Online lookup"
e2e_keys "$win" ctrl+s
req=$(e2e_window "Enter the Disk Title first")
e2e_keys "$req" Return
e2e_gone "Enter the Disk Title first"

e2e_note "a held answer is offered once a click beside the field ends the typing"
answer_while_typing
[ -z "$(xdotool search --onlyvisible --name 'Online lookup' 2>/dev/null)" ] || e2e_fail "the offer came while a field was typed in"
e2e_click "$win" 30 150 # the empty space left of the track times
offer=$(e2e_window "Online lookup")
e2e_keys "$offer" Escape
e2e_gone "Online lookup"

e2e_note "no address: nothing is sent"
e2e_serve "$TW_LOOKUP_FIXTURES/exact"
run_app ""
e2e_keys "$win" r
e2e_handled "$win"
[ ! -s "$E2E_TMP/requests" ] || e2e_fail "a request was sent without an address"
[ -z "$(xdotool search --onlyvisible --name 'Online lookup' 2>/dev/null)" ] || e2e_fail "a lookup ran without an address"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS"
