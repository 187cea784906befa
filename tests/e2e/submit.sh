#!/usr/bin/env bash
# Submitting to the local test server as a user does: read the sample disc,
# type artist, title, year and titles, save with Ctrl+S, then Ctrl+G and
# Return send one POST in test mode whose body is the saved file. Titles of
# the "Track 1" kind are refused here, and without an address nothing is
# sent; in both cases the requester says why and no request is made.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup wm
e2e_serve "$TW_LOOKUP_FIXTURES/exact"

# run_app EMAIL: a fresh program with an empty standard-form database.
run_app() {
    [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null && wait "$E2E_APP_PID" 2>/dev/null
    find "$E2E_TMP/db" -type f -delete
    e2e_icon "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=$E2E_TMP/db" \
        "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "ENTRYFORMAT=STANDARD" "GENREFOLDERS=LOWERCASE" \
        "CDDBLOOKUP=NO" "MBLOOKUP=NO" "CDDBEMAIL=$1" "CDDBSUBMIT=$SUBMIT_URL" "CDDBTIMEOUT=30"
    e2e_start
    win=$(e2e_window "^Trackwright")
}

# type_and_save TITLE...: reads the disc, confirms the fields, types the
# titles from row 1 and saves into rock; the entry's path in $entry.
type_and_save() {
    e2e_enter_sample "$win"
    e2e_click_title_row1 "$win"
    for title in "$@"; do
        e2e_type "$win" "$title"
        e2e_keys "$win" Return
    done
    e2e_keys "$win" ctrl+s
    chooser=$(e2e_window "Needs more input")
    e2e_keys "$chooser" r d
    entry="$E2E_TMP/db/rock/$TW_SAMPLE_ID"
    e2e_wait_file "$entry"
    e2e_wait_saved "$win" "$entry"
}

posts() { find "$E2E_TMP" -maxdepth 1 -name 'requests.post*' | wc -l; }

e2e_note "typed, saved, Ctrl+G and Return: one POST in test mode with the saved file as its body"
run_app jo@example.org
type_and_save "Opening" "Second Song" "Third and Last"
e2e_keys "$win" ctrl+g
question=$(e2e_window "Submit to gnudb")
e2e_shot submit-question
e2e_keys "$question" Return
e2e_wait_file "$E2E_TMP/requests.post1"
# The title bar says "sending" until the answer arrives; the answer is then up.
e2e_gone "sending the entry"
answer=$(e2e_window "Submit to gnudb")
e2e_shot submit-answer
[ "$(posts)" -eq 1 ] || e2e_fail "not one POST"
post="$E2E_TMP/requests.post1"
head=$(sed -n '1,/^\r\{0,1\}$/p' "$post")
for header in "Submit-Mode: test" "Category: rock" "Discid: $TW_SAMPLE_ID" "User-Email: jo@example.org" \
    "Charset: UTF-8" "X-Cddbd-Note:" "Content-Length: $(wc -c <"$entry")"; do
    grep -qi "^$header" <<<"$head" || { echo "$head" >&2; e2e_fail "the request lacks '$header'"; }
done
sed '1,/^\r\{0,1\}$/d' "$post" >"$E2E_TMP/body"
cmp "$E2E_TMP/body" "$entry" || { diff "$E2E_TMP/body" "$entry" >&2; e2e_fail "the body is not the saved entry"; }
e2e_keys "$answer" Return
e2e_gone "Submit to gnudb"

e2e_note "titles of the 'Track 1' kind: refused here, no request"
run_app jo@example.org
type_and_save "Track 1" "Track 2" "Track 3"
e2e_keys "$win" ctrl+g
refusal=$(e2e_window "Submit to gnudb")
e2e_shot submit-refused
e2e_keys "$refusal" Return
e2e_gone "Submit to gnudb"
[ "$(posts)" -eq 1 ] || e2e_fail "the refused entry was sent"

e2e_note "without CDDBEMAIL: nothing is sent and the requester says why"
run_app ""
type_and_save "Opening" "Second Song" "Third and Last"
e2e_keys "$win" ctrl+g
refusal=$(e2e_window "Submit to gnudb")
e2e_keys "$refusal" Return
e2e_gone "Submit to gnudb"
[ "$(posts)" -eq 1 ] || e2e_fail "an entry was sent without an address"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS"
