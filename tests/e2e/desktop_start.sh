#!/usr/bin/env bash
# As a desktop starts the window: with the disc image (or drive) on the
# command line, which replaces the icon's DEVICENAME for this run; and with
# no icon beside the program, the user's copy in $XDG_CONFIG_HOME/trackwright.
# Only the entry of the disc expected is in the database: "Entry found" after
# "Read in CD!" shows that disc was read.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup

db="$E2E_TMP/cddb"
mkdir -p "$db/rock"
cp "$(dirname "$TW_SAMPLE_DISC")/three-tracks.toc" "$E2E_TMP/three-tracks.toc"

# start_with ARG...: e2e_start with the program's arguments.
start_with() {
    (cd "$E2E_TMP/work" && exec env HOME="$E2E_TMP/home" LANGUAGE=en LC_ALL=C \
        XDG_CONFIG_HOME="$E2E_TMP/home/.config" XDG_CONFIG_DIRS="$E2E_TMP/no-xdg" \
        "$E2E_TMP/app/trackwright" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err") &
    E2E_APP_PID=$!
    E2E_STARTED_PIDS+=("$E2E_APP_PID")
}

# read_shows ID: with only ID's entry in the database, reads the disc in and
# expects that entry to be offered, then quits.
read_shows() {
    local win question
    rm -f "$db"/rock/*
    printf '# xmcd\nDISCID=%s\nDTITLE=Someone / Disc %s\nDYEAR=1999\nDGENRE=Rock\n' "$1" "$1" >"$db/rock/$1"
    win=$(e2e_window "^Trackwright")
    e2e_keys "$win" r
    question=$(e2e_window "Entry found")
    e2e_shot "entry-found-$1"
    e2e_keys "$question" Escape
    e2e_gone "Entry found"
    e2e_keys "$win" ctrl+q
    question=$(e2e_window "User Sanity Check")
    # Tab moves from CONTINUE! to Quit Program!, space presses it.
    e2e_keys "$question" Tab space
    local code=0
    e2e_wait_exit 20 || code=$?
    [ "$code" -eq 0 ] || e2e_fail "the program ended with $code"
}

e2e_note "an image on the command line, the icon naming another drive"
e2e_icon "DEVICENAME=$E2E_TMP/other-drive.toc" "UNITNUMBER=0" "DBASEPATHNAME=$db" \
    "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html" "GENREFOLDERS=LOWERCASE"
start_with "$E2E_TMP/three-tracks.toc"
read_shows 13029403

e2e_note "as a file:// address"
start_with "file://$E2E_TMP/three-tracks.toc"
read_shows 13029403

e2e_note "no icon beside the program: the user's in \$XDG_CONFIG_HOME"
rm "$E2E_TMP/app/trackwright.info"
mkdir -p "$E2E_TMP/home/.config/trackwright"
printf '%s\n' "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=$db" "GENREFOLDERS=LOWERCASE" \
    >"$E2E_TMP/home/.config/trackwright/trackwright.info"
start_with
read_shows "$TW_SAMPLE_ID"
echo "PASS"
