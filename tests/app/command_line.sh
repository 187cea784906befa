#!/usr/bin/env bash
# The command-line answers of both programs open no window and need no
# display: trackwright --help prints its usage, --version the version; the
# build made the cue sheet's sparse data file, and the man pages are there.
set -uo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY

out=$("$TW_PROGRAM" --help) || fail "trackwright --help ended with $?"
case "$out" in "Usage: trackwright [--help]"*) ;; *) fail "trackwright --help printed: $out" ;; esac
[ "$("$TW_PROGRAM" --version)" = "trackwright 1.1" ] || fail "trackwright --version"
[ "$("$TW_DISCID" --version)" = "trackwright-discid 1.1" ] || fail "trackwright-discid --version"

# The shipped cue sheet reads as its TOC twin once the build made its data file.
cue=$("$TW_DISCID" "$TW_BUILD_DISCS/three-tracks.cue") || fail "the built three-tracks.cue does not read"
toc=$("$TW_DISCID" "$TW_BUILD_DISCS/three-tracks.toc") || fail "three-tracks.toc does not read"
[ "$cue" = "$toc" ] || fail "the cue sheet gives '$cue', the TOC file '$toc'"

for page in trackwright.1 trackwright-discid.1; do
    [ -s "$TW_MAN_DIR/$page" ] || fail "no man page $page"
    if command -v man >/dev/null; then
        MANWIDTH=80 man -l "$TW_MAN_DIR/$page" >/dev/null 2>&1 || fail "man cannot show $page"
    fi
done
echo PASS
