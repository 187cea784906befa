#!/usr/bin/env bash
# The command-line answers of both programs open no window and need no
# display: trackwright --help prints its usage, --version the version; the
# build made the cue sheet's sparse data file, and the man pages are there;
# a refused argument or option is one line and exit status 2.
set -uo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY

out=$("$TW_PROGRAM" --help) || fail "trackwright --help ended with $?"
case "$out" in "Usage: trackwright [--help]"*) ;; *) fail "trackwright --help printed: $out" ;; esac
[ "$("$TW_PROGRAM" --version)" = "trackwright 1.1" ] || fail "trackwright --version"
case "$out" in *"--version"*) ;; *) fail "trackwright --help does not list --version" ;; esac
# It names the icon a start would read: here the build's, beside the program.
case "$out" in *"Settings: $(dirname "$TW_PROGRAM")/trackwright.info"*) ;;
    *) fail "trackwright --help does not name the icon beside it: $out" ;; esac

# A usage error is one line on standard error and exit status 2, and opens
# nothing (no display here).
for args in "--bogus" "/nonexistent/disc.toc" "cdda://no-such-drive/" "$TW_BUILD_DISCS/three-tracks.toc $TW_BUILD_DISCS/sample.toc"; do
    # shellcheck disable=SC2086 # the cases are split into their arguments
    err=$("$TW_PROGRAM" $args 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 2 ] || fail "trackwright $args ended with $code, not 2"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "trackwright $args printed more than one line: $err"
    case "$err" in "trackwright: "*"see trackwright --help)") ;; *) fail "trackwright $args printed: $err" ;; esac
done
err=$("$TW_PROGRAM" "$(printf 'two\nlines')" 2>&1 >/dev/null)
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "an argument with a line break printed: $err"
[ "$("$TW_DISCID" --version)" = "trackwright-discid 1.1" ] || fail "trackwright-discid --version"
[ "$("$TW_COLLECTION" --version)" = "trackwright-collection 1.1" ] || fail "trackwright-collection --version"

# The shipped cue sheet reads as its TOC twin once the build made its data file.
cue=$("$TW_DISCID" "$TW_BUILD_DISCS/three-tracks.cue") || fail "the built three-tracks.cue does not read"
toc=$("$TW_DISCID" "$TW_BUILD_DISCS/three-tracks.toc") || fail "three-tracks.toc does not read"
[ "$cue" = "$toc" ] || fail "the cue sheet gives '$cue', the TOC file '$toc'"

for page in trackwright.1 trackwright-discid.1 trackwright-collection.1; do
    [ -s "$TW_MAN_DIR/$page" ] || fail "no man page $page"
    if command -v man >/dev/null; then
        MANWIDTH=80 man -l "$TW_MAN_DIR/$page" >/dev/null 2>&1 || fail "man cannot show $page"
    fi
    # The package build runs lintian on the pages: groff must not warn.
    if command -v groff >/dev/null; then
        warned=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww "$TW_MAN_DIR/$page" 2>&1 >/dev/null)
        [ -z "$warned" ] || fail "groff warns about $page: $warned"
    fi
done
# Each page names every option its program's --help lists.
for pair in "trackwright.1:$TW_PROGRAM" "trackwright-discid.1:$TW_DISCID" "trackwright-collection.1:$TW_COLLECTION"; do
    page=${pair%%:*}
    options=$("${pair#*:}" --help | grep -oE -- '--[a-z]+(=[a-z]+)?' | sort -u)
    for option in $options; do
        grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$TW_MAN_DIR/$page" ||
            fail "$page does not name $option"
    done
done
echo PASS
