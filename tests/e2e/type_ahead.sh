#!/usr/bin/env bash
# Typing at normal speed never runs a window key: the keys typed right after
# Return (or after the key that activates a field) land, in order, in the
# field the program moves to. Artist, disc title and year are typed in one
# go after A, five titles full of window keys (q, t, e, i, h ...) in one go
# after a click on row 1, 40 ms between keys, Return included; the saved
# entry must hold exactly what was typed and no requester may have opened.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup wm

# Only the main window may be on screen: any requester means a key ran an action.
only_main_window() {
    local n
    n=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | wc -l)
    [ "$n" -le 1 ] || e2e_fail "$1: $n windows are open (a key ran an action)"
}

# type_lines TEXT...: one xdotool run presses the keys of each text and then
# Return, 40 ms between all keys (Return included). Letters, digits and
# blanks only.
type_lines() {
    local keys=() line i c
    for line in "$@"; do
        for ((i = 0; i < ${#line}; i++)); do
            c=${line:i:1}
            [ "$c" = " " ] && c=space
            keys+=("$c")
        done
        keys+=(Return)
    done
    xdotool key --delay 40 --clearmodifiers "${keys[@]}"
}

e2e_start
win=$(e2e_window "^Trackwright")
e2e_keys "$win" r

e2e_note "artist, title and year typed straight after A and each Return"
e2e_focus "$win"
# The year field shows 1900: typing after Return replaces it.
type_lines "aIdeas Quite Helped" "Eject the Time" 1994
e2e_handled "$win"
only_main_window "after the artist, title and year"

e2e_note "five titles typed in one go after a click on row 1"
e2e_click_title_row1 "$win"
type_lines quite time eject ideas help
e2e_handled "$win"
only_main_window "after the titles"
e2e_shot type-ahead-filled

e2e_note "save into Rock and compare"
e2e_keys "$win" ctrl+s
chooser=$(e2e_window "Needs more input")
e2e_keys "$chooser" r d
entry="$E2E_TMP/db/Rock/$TW_SAMPLE_ID"
e2e_wait_file "$entry"
e2e_wait_saved "$win" "$entry"
sed -e "s|@DB@|$E2E_TMP/db|" \
    -e 's|^DTITLE=.*|DTITLE=Ideas Quite Helped / Eject the Time|' \
    -e 's|^DYEAR=.*|DYEAR=1994|' \
    -e 's|^TTITLE0=.*|TTITLE0=quite|' -e 's|^TTITLE1=.*|TTITLE1=time|' -e 's|^TTITLE2=.*|TTITLE2=eject|' \
    -e 's|^TTITLE3=.*|TTITLE3=ideas|' -e 's|^TTITLE4=.*|TTITLE4=help|' \
    "$TW_E2E_DATA/sample-rock.xmcd" >"$E2E_TMP/expected"
cmp "$E2E_TMP/expected" "$entry" || { diff "$E2E_TMP/expected" "$entry" >&2; e2e_fail "the entry differs from what was typed"; }
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS"
