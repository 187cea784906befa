# Shared by the end-to-end scripts: a private X display, a private copy of
# the program with its own icon, and helpers that type into it.
# Every script sources this file, calls e2e_setup and then starts the
# program with e2e_start. Everything started here is killed on every way out.
set -uo pipefail

E2E_STARTED_PIDS=()
E2E_TMP=""
E2E_DISPLAY=""
E2E_APP_PID=""

e2e_fail() { echo "FAIL: $*" >&2; e2e_dump; exit 1; }
e2e_note() { echo "-- $*"; }

# e2e_wait_until SECONDS COMMAND...: runs the command every 50 ms until it
# succeeds (0) or the time is up (1). A check that something did not happen
# waits first with this for a sign that the program has handled the input.
e2e_wait_until() {
    local limit=$(($1 * 20)) i
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    "$@"
}

e2e_ended() { ! kill -0 "$1" 2>/dev/null; }

e2e_dump() {
    [ -n "$E2E_TMP" ] || return 0
    for f in "$E2E_TMP"/out "$E2E_TMP"/err; do
        [ -s "$f" ] && { echo "== $(basename "$f"):"; tail -n 30 "$f"; }
    done
    e2e_shot "fail-$(basename "$0" .sh)"
}

e2e_cleanup() {
    local pid
    for ((i = ${#E2E_STARTED_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_STARTED_PIDS[i]}
        kill "$pid" 2>/dev/null
    done
    for pid in "${E2E_STARTED_PIDS[@]}"; do
        e2e_wait_until 1 e2e_ended "$pid"
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    [ -n "$E2E_TMP" ] && [ -z "${TW_E2E_KEEP:-}" ] && rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 1' INT TERM

# e2e_setup [wm]: needs TW_PROGRAM (the built trackwright), TW_SAMPLE_DISC
# (the sample disc image) and TW_E2E_DATA (this directory's fixtures).
e2e_setup() {
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    [ -x "${TW_PROGRAM:-}" ] || e2e_fail "TW_PROGRAM does not name the built program"
    unset WAYLAND_DISPLAY
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tw-e2e.XXXXXX")
    mkdir -p "$E2E_TMP/app" "$E2E_TMP/home" "$E2E_TMP/work" "$E2E_TMP/db"
    # A copy, not a symlink: the icon is looked up beside the executable the
    # kernel reports, which for a symlink is the build directory.
    cp "$TW_PROGRAM" "$E2E_TMP/app/trackwright"
    for genre in Blues Classical Country Data Folk Jazz Misc NewAge Reggae Rock SoundTrack; do
        mkdir -p "$E2E_TMP/db/$genre"
    done
    cp "$TW_SAMPLE_DISC" "$E2E_TMP/sample.toc"
    e2e_icon "DEVICENAME=$E2E_TMP/sample.toc" "UNITNUMBER=0" "DBASEPATHNAME=$E2E_TMP/db" \
        "HELPVIEWER=true" "HELPFILE=$E2E_TMP/help.html"

    local fdfile="$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_STARTED_PIDS+=($!)
    e2e_wait_until 10 test -s "$fdfile" || e2e_fail "Xvfb did not report a display"
    E2E_DISPLAY=":$(head -n 1 "$fdfile")"
    export DISPLAY="$E2E_DISPLAY"
    if [ "${1:-}" = wm ]; then
        command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
        HOME="$E2E_TMP/home" openbox >"$E2E_TMP/openbox.log" 2>&1 &
        E2E_STARTED_PIDS+=($!)
        # The desktops are set up once openbox manages the screen.
        e2e_wait_until 10 xdotool get_num_desktops >/dev/null 2>&1 || e2e_fail "openbox did not start"
    fi
}

# e2e_icon LINE...: the program's icon, one tool type per argument.
e2e_icon() { printf '%s\n' "$@" >"$E2E_TMP/app/trackwright.info"; }

# e2e_start [VAR=value...]: starts the program in its own home and working directory.
e2e_start() {
    (cd "$E2E_TMP/work" && exec env HOME="$E2E_TMP/home" LANGUAGE=en LC_ALL=C XDG_CONFIG_HOME="$E2E_TMP/home/.config" \
        "$@" "$E2E_TMP/app/trackwright" >"$E2E_TMP/out" 2>"$E2E_TMP/err") &
    E2E_APP_PID=$!
    E2E_STARTED_PIDS+=("$E2E_APP_PID")
}

# e2e_wait_exit SECONDS: the program's exit code, or fails when it is still running.
e2e_wait_exit() {
    e2e_wait_until "$1" e2e_ended "$E2E_APP_PID" || e2e_fail "the program is still running after $1 s"
    wait "$E2E_APP_PID"
}

e2e_visible() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
e2e_hidden() { ! e2e_visible "$1"; }
e2e_visible_or_ended() { e2e_visible "$1" || e2e_ended "$E2E_APP_PID"; }

# e2e_window TITLE-PATTERN: waits (bounded) for a visible window, prints its id.
e2e_window() {
    e2e_wait_until 10 e2e_visible_or_ended "$1"
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
    [ -n "$id" ] || e2e_fail "no window named '$1' appeared"
    echo "$id"
}

# e2e_gone TITLE-PATTERN: waits (bounded) until no visible window has the name.
e2e_gone() {
    e2e_wait_until 10 e2e_hidden "$1" || e2e_fail "the window '$1' did not close"
}

e2e_title_has() { [[ "$(xdotool getwindowname "$1" 2>/dev/null)" == *"$2"* ]]; }

# e2e_wait_saved WINDOW PATH: waits (bounded) until the title bar says where
# the entry went, which it does once the file is written and closed.
e2e_wait_saved() {
    e2e_wait_until 10 e2e_title_has "$1" "$2" || e2e_fail "the title bar does not name $2"
}

# e2e_focus WINDOW: gives the window the keyboard.
e2e_focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# e2e_keys WINDOW KEY...: focuses the window and presses the keys one by one.
# The pause after each key has no sign to wait for instead: a menu shortcut
# (Ctrl+S) is taken at once, ahead of keys that still wait for the program
# to reach the field they belong to, so the script lets it catch up.
e2e_keys() {
    local win=$1
    shift
    e2e_focus "$win"
    for k in "$@"; do
        xdotool key --clearmodifiers "$k"
        sleep 0.15
    done
}

# e2e_type WINDOW TEXT: types text into the focused field of the window.
e2e_type() {
    e2e_focus "$1"
    xdotool type --delay 30 --clearmodifiers "$2"
    sleep 0.15
}

# e2e_handled WINDOW: returns once the program has handled the input sent
# before. About.. comes by its menu shortcut (Ctrl+I, which an active field
# lets through too) after the events before it, and only while no other
# requester holds the program; Return closes it again. Like Ctrl+S it does
# not wait for keys still held back, which the program has caught up with
# unless it lags behind the typing by a whole field. Returns 1 without
# failing when the requester does not come or the program ended, so that
# the caller's own check says what went wrong. English only.
e2e_handled() {
    e2e_keys "$1" ctrl+i
    e2e_wait_until 10 e2e_visible_or_ended "^About the" && e2e_visible "^About the" || return 1
    e2e_keys "$(xdotool search --onlyvisible --name "^About the" | tail -n 1)" Return
    e2e_gone "^About the"
}

# e2e_serve FIXTURES [MODE]: (re)starts the local CDDB test server
# (TW_CDDB_SERVER) on FIXTURES; its lookup address in $URL, its submission
# address in $SUBMIT_URL. Request targets go to $E2E_TMP/requests (each POST
# whole to requests.post<n>), the status line of each answer to answers.
E2E_SERVER_PID=""
e2e_serve() {
    [ -x "${TW_CDDB_SERVER:-}" ] || e2e_fail "TW_CDDB_SERVER does not name the test server"
    [ -n "$E2E_SERVER_PID" ] && kill "$E2E_SERVER_PID" 2>/dev/null && wait "$E2E_SERVER_PID" 2>/dev/null
    rm -f "$E2E_TMP/port" "$E2E_TMP/requests" "$E2E_TMP/answers" "$E2E_TMP"/requests.post*
    "$TW_CDDB_SERVER" "$1" "$E2E_TMP/port" "$E2E_TMP/requests" "${2:-normal}" "$E2E_TMP/answers" &
    E2E_SERVER_PID=$!
    E2E_STARTED_PIDS+=("$E2E_SERVER_PID")
    e2e_wait_until 5 test -s "$E2E_TMP/port" || e2e_fail "the test server did not start"
    URL="http://127.0.0.1:$(cat "$E2E_TMP/port")/~cddb/cddb.cgi"
    SUBMIT_URL="http://127.0.0.1:$(cat "$E2E_TMP/port")/~cddb/submit.cgi"
}

# e2e_enter_sample WINDOW: reads the sample disc in and confirms its artist,
# disc title and year (The Sample Players / Twelve Little Pieces, 1999).
e2e_enter_sample() {
    e2e_keys "$1" r
    e2e_keys "$1" a
    e2e_type "$1" "The Sample Players"
    e2e_keys "$1" Return
    e2e_type "$1" "Twelve Little Pieces"
    e2e_keys "$1" Return
    e2e_keys "$1" ctrl+a
    e2e_type "$1" "1999"
    e2e_keys "$1" Return
}

# e2e_wait_file PATH: waits (bounded) until the file exists and is not empty.
e2e_wait_file() {
    e2e_wait_until 10 test -s "$1" || e2e_fail "$1 was not written"
}

# e2e_shot NAME: a picture of the whole display, once there is one, when
# TW_E2E_SHOTS names a directory. A window just shown or changed is drawn a
# moment later, and nothing tells when; only a run that takes pictures waits.
e2e_shot() {
    [ -n "${TW_E2E_SHOTS:-}" ] && [ -n "$E2E_DISPLAY" ] && command -v import >/dev/null &&
        sleep 0.5 && import -display "$E2E_DISPLAY" -window root "$TW_E2E_SHOTS/$1.png" 2>/dev/null
    return 0
}

# e2e_click WINDOW X Y: clicks the point (X, Y) of the main window's design
# area of 875 x 460, which sits below the menu strip and scales with the window.
e2e_click() {
    local win=$1 WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=')"
    local strip=${E2E_STRIP:-19} side=4 bottom=4
    local x=$((side + $2 * (WIDTH - 2 * side) / 875))
    local y=$((strip + $3 * (HEIGHT - strip - bottom) / 460))
    xdotool mousemove --window "$win" "$x" "$y" click 1
    # Keys are held back after a key or a field's end, not after a click:
    # what is typed next must wait until the program has moved to the field
    # the click names.
    sleep 0.3
}

# The centres of the gadgets the tests click.
e2e_click_artist() { e2e_click "$1" 290 37; }
e2e_click_title_entry() { e2e_click "$1" 582 429; }
e2e_click_title_row1() { e2e_click "$1" 500 133; }
