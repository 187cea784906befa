#!/usr/bin/env bash
# An entry freedb merged from three pressings (the sample disc's identifier
# second in its DISCID list) and without a year is offered after "Read in
# CD!", loaded with Return and saved at once with Ctrl+S and DONE!: no
# question about the year, and the file keeps the whole list and its empty
# year, in the standard form (revision 3) and in the default form.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup

db="$E2E_TMP/cddb"
entry="$db/rock/$TW_SAMPLE_ID"

for form in STANDARD DEFAULT; do
    e2e_note "$form: read in, Return loads the entry, Ctrl+S and DONE! save it"
    [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null && wait "$E2E_APP_PID" 2>/dev/null
    rm -rf "$db"
    mkdir -p "$db/rock"
    cp "$TW_E2E_DATA/pressings.cddb" "$entry"
    e2e_icon "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=$db" \
        "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "ENTRYFORMAT=$form" "GENREFOLDERS=LOWERCASE"
    e2e_start
    win=$(e2e_window "^Trackwright")
    e2e_keys "$win" r
    question=$(e2e_window "Entry found")
    e2e_keys "$question" Return
    e2e_gone "Entry found"
    e2e_shot "pressings-loaded-$form"
    e2e_keys "$win" ctrl+s
    chooser=$(e2e_window "Needs more input")
    e2e_keys "$chooser" d
    # The title bar names the file once it is written: the save has ended,
    # so a year question would be up by now.
    e2e_wait_saved "$win" "$entry"
    xdotool search --onlyvisible --name "Disk Year" >/dev/null 2>&1 && e2e_fail "$form: the save asked for the year"
    if [ "$form" = STANDARD ]; then
        cmp "$TW_E2E_DATA/pressings-saved.cddb" "$entry" ||
            { diff "$TW_E2E_DATA/pressings-saved.cddb" "$entry" >&2; e2e_fail "the saved entry differs"; }
    else
        for line in '^DISCID=470a6507,a30c950c,4d0a6c07$' '^DYEAR=$' '^TTITLE11=Finale$'; do
            grep -q "$line" "$entry" || { cat "$entry" >&2; e2e_fail "$form: no line $line"; }
        done
    fi
    [ "$(find "$db" -type f | wc -l)" -eq 1 ] || e2e_fail "$form: the save wrote another file"
    kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "$form: the program ended"
done
echo "PASS"
