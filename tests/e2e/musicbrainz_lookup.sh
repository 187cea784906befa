#!/usr/bin/env bash
# The MusicBrainz lookup on the real program, against the local test server
# playing gnudb and the web service: one release offered after a read and
# loaded with Return (artist, title, year, titles; the genre the user's); a
# Various Artists release filling "artist / title" rows; gnudb's match and
# the release in one list; a MusicBrainz failure said in the title bar only,
# gnudb's answer still offered; and no request after a declined local entry.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup
MB_ID=gbeAzltLg_vcS4AeVPLJ4WuR5UU-
# run_app [TOOLTYPE...]: a fresh program with an empty database (the disc
# image $DISC, else the sample), looking up
# at the test server with an address.
run_app() {
    [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null && wait "$E2E_APP_PID" 2>/dev/null
    find "$E2E_TMP/db" -type f -delete
    e2e_icon "DEVICENAME=${DISC:-$E2E_TMP/sample.toc}" "UNITNUMBER=0" "DBASEPATHNAME=$E2E_TMP/db" \
        "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "CDDBSERVER=$URL" "CDDBEMAIL=jo@example.org" \
        "CDDBTIMEOUT=60" "MBSERVER=${URL%%/~cddb/*}" "$@"
    e2e_start
    win=$(e2e_window "^Trackwright")
}
# save_entry: Ctrl+S and DONE!, the saved entry's path in $entry.
save_entry() {
    e2e_keys "$win" ctrl+s
    chooser=$(e2e_window "Needs more input")
    e2e_keys "$chooser" d
    e2e_wait_until 10 test -n "$(find "$E2E_TMP/db" -type f -name "$TW_SAMPLE_ID")" || e2e_fail "nothing was saved"
    entry=$(find "$E2E_TMP/db" -type f -name "$TW_SAMPLE_ID" | head -n 1)
    e2e_wait_saved "$win" "$entry"
}
has_line() { grep -qxF "$1" "$entry" || { cat "$entry" >&2; e2e_fail "the entry lacks '$1'"; }; }

e2e_note "one release, gnudb knowing nothing: offered, Return loads it, the genre stays the user's"
e2e_serve "$TW_LOOKUP_FIXTURES/musicbrainz-sample"
run_app
e2e_keys "$win" r
offer=$(e2e_window "Online lookup")
e2e_shot musicbrainz-offer
e2e_keys "$offer" Return
e2e_gone "Online lookup"
e2e_shot musicbrainz-loaded
save_entry
has_line "DTITLE=Sample Ensemble / Twelve Little Pieces"
has_line "DYEAR=2001"
has_line "TTITLE0=Little Piece 1"
has_line "TTITLE11=Little Piece 12"
grep -qF "/ws/2/discid/$MB_ID?inc=recordings+artist-credits&cdstubs=no&toc=1+12+241779+150+" "$E2E_TMP/requests" ||
    { cat "$E2E_TMP/requests" >&2; e2e_fail "no disc-id request with its toc"; }
grep -qF " User-Agent: Trackwright/1.1 ( jo@example.org )" "$E2E_TMP/requests" ||
    { cat "$E2E_TMP/requests" >&2; e2e_fail "the request lacks the User-Agent"; }

e2e_note "a Various Artists release: artist Various, 'artist / title' rows"
e2e_serve "$TW_LOOKUP_FIXTURES/musicbrainz-various"
run_app
e2e_keys "$win" r
offer=$(e2e_window "Online lookup")
e2e_keys "$offer" Return
e2e_gone "Online lookup"
save_entry
has_line "DTITLE=Various / Sampler Twelve"
has_line "DYEAR=1995"
has_line "TTITLE0=Singer 1 / Song 1"
has_line "TTITLE1=Duo A & Duo B / Song 2"

e2e_note "gnudb's match and the release in one list; the release picked and loaded"
e2e_serve "$TW_LOOKUP_FIXTURES/both"
run_app
e2e_keys "$win" r
list=$(e2e_window "several entries")
e2e_shot musicbrainz-list
e2e_keys "$list" Down Return
e2e_gone "several entries"
e2e_focus "$win"
save_entry
has_line "DTITLE=Sample Ensemble / Twelve Little Pieces"

e2e_note "MusicBrainz busy: said in the title bar only, gnudb's match still offered"
e2e_serve "$TW_LOOKUP_FIXTURES/musicbrainz-busy"
run_app
e2e_keys "$win" r
offer=$(e2e_window "Online lookup")
e2e_title_has "$win" "busy (HTTP 503)" || e2e_fail "the title bar does not say MusicBrainz is busy: $(xdotool getwindowname "$win")"
e2e_shot musicbrainz-busy
e2e_keys "$offer" Return
e2e_gone "Online lookup"
[ -z "$(xdotool search --onlyvisible --name 'Online lookup' 2>/dev/null)" ] || e2e_fail "a requester followed"
save_entry
has_line "DTITLE=The Sample Players / Twelve Little Pieces"

e2e_note "a garbage answer and no gnudb match: the title bar says so, nothing is asked or loaded"
e2e_serve "$TW_LOOKUP_FIXTURES/musicbrainz-garbage"
run_app
e2e_keys "$win" r
e2e_wait_until 10 e2e_title_has "$win" "is no JSON" || e2e_fail "the title bar does not name the bad answer: $(xdotool getwindowname "$win")"
e2e_title_has "$win" "knows no entry for the disc $TW_SAMPLE_ID" || e2e_fail "gnudb's no-match went missing: $(xdotool getwindowname "$win")"
[ -z "$(xdotool search --onlyvisible --name 'Online lookup' 2>/dev/null)" ] || e2e_fail "a requester came"
e2e_keys "$win" ctrl+s
req=$(e2e_window "Enter the Artists name first")
e2e_keys "$req" Return
e2e_gone "Enter the Artists name first"

e2e_note "two releases: the one whose barcode is the disc's MCN comes first and is chosen"
e2e_serve "$TW_LOOKUP_FIXTURES/musicbrainz-barcode"
cp "$TW_LOOKUP_FIXTURES/../../disc/fixtures/nineteen-codes.cue" "$E2E_TMP/nineteen-codes.cue"
truncate -s $(((293207 - 150) * 2352)) "$E2E_TMP/nineteen-codes.bin"
DISC=$E2E_TMP/nineteen-codes.cue run_app
e2e_keys "$win" r
list=$(e2e_window "several entries")
e2e_shot musicbrainz-barcode
e2e_keys "$list" Return
e2e_gone "several entries"
e2e_focus "$win"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_keys "$chooser" d
e2e_wait_until 10 test -n "$(find "$E2E_TMP/db" -type f -name 0b0f4313)" || e2e_fail "nothing was saved"
entry=$(find "$E2E_TMP/db" -type f -name 0b0f4313 | head -n 1)
e2e_wait_saved "$win" "$entry"
has_line "DTITLE=The Nineteen / Home Pressing"
has_line "TTITLE18=Home 19"

e2e_note "MBLOOKUP=NO, or a declined local entry: MusicBrainz is not asked"
e2e_serve "$TW_LOOKUP_FIXTURES/musicbrainz-sample"
run_app "CDDBLOOKUP=NO" "MBLOOKUP=NO"
e2e_keys "$win" r
e2e_handled "$win"
[ ! -s "$E2E_TMP/requests" ] || { cat "$E2E_TMP/requests" >&2; e2e_fail "a request was sent with both lookups off"; }
run_app "CDDBLOOKUP=NO"
printf '# xmcd\n#\nDISCID=%s\nDTITLE=Local / Entry\nDYEAR=1999\nDGENRE=Rock\n' "$TW_SAMPLE_ID" >"$E2E_TMP/db/Rock/$TW_SAMPLE_ID"
for t in $(seq 0 11); do echo "TTITLE$t=Local $t" >>"$E2E_TMP/db/Rock/$TW_SAMPLE_ID"; done
printf 'EXTD=\nPLAYORDER=\n' >>"$E2E_TMP/db/Rock/$TW_SAMPLE_ID"
e2e_keys "$win" r
found=$(e2e_window "Entry found")
e2e_keys "$found" Escape
e2e_gone "Entry found"
e2e_handled "$win"
[ ! -s "$E2E_TMP/requests" ] || { cat "$E2E_TMP/requests" >&2; e2e_fail "MusicBrainz was asked after a declined local entry"; }
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS"
