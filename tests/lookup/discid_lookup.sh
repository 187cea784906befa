#!/usr/bin/env bash
# trackwright-discid --lookup against the local test server (playing gnudb
# and the MusicBrainz web service), and the cost rule: no program links the
# HTTP library, and a plain run loads neither it nor the digest library.
set -uo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tw-lookup.XXXXXX")
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

# start_server FIXTURES: the server's URL in $url, its log in $tmp/log.
start_server() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -f "$tmp/port" "$tmp/log"
    "$TW_SERVER" "$1" "$tmp/port" "$tmp/log" &
    server_pid=$!
    for _ in $(seq 1 100); do [ -s "$tmp/port" ] && break; sleep 0.05; done
    [ -s "$tmp/port" ] || fail "the test server did not start"
    url="http://127.0.0.1:$(cat "$tmp/port")/~cddb/cddb.cgi"
    mburl="http://127.0.0.1:$(cat "$tmp/port")"
}
# Both sources at the test server: nothing goes anywhere else.
discid() { "$TW_DISCID" "$@" >"$tmp/out" 2>"$tmp/err"; }
lookup() { discid --lookup --server "$url" --musicbrainz-server "$mburl" "$@"; }

start_server "$TW_FIXTURES/exact"

# Without an address: one line, exit 2, and the server sees nothing.
discid --lookup --server "$url" "$TW_SAMPLE_DISC"
[ $? -eq 2 ] || fail "--lookup without --email did not exit 2"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || { cat "$tmp/err" >&2; fail "--lookup without --email said more than one line"; }
grep -q -- "--email" "$tmp/err" || fail "the refusal does not name --email"
[ ! -s "$tmp/log" ] || fail "a request was sent without an address"

lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC" || { cat "$tmp/err" >&2; fail "the lookup failed"; }
[ "$(cat "$tmp/out")" = $'gnudb\trock/a30c950c\tThe Sample Players / Twelve Little Pieces\t' ] || { cat -A "$tmp/out" >&2; fail "wrong match line"; }
grep -q "hello=jo+example.org+Trackwright+1.1&proto=6" "$tmp/log" || { cat "$tmp/log" >&2; fail "the hello lacks the address or proto=6"; }

discid --lookup --xmcd=standard --email jo@example.org --server "$url" "$TW_SAMPLE_DISC" || fail "the entry lookup failed"
grep -qx "DTITLE=The Sample Players / Twelve Little Pieces" "$tmp/out" || { cat "$tmp/out" >&2; fail "the entry was not printed"; }

start_server "$TW_FIXTURES/several"
lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC" || fail "the lookup of several failed"
[ "$(wc -l <"$tmp/out")" -eq 2 ] || fail "not two match lines"

start_server "$TW_FIXTURES/none"
lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC"
[ $? -eq 1 ] || fail "no match did not exit 1"
[ ! -s "$tmp/out" ] || fail "no match printed something"
grep -q "knows no entry for the disc a30c950c" "$tmp/err" || { cat "$tmp/err" >&2; fail "no match gave no reason"; }

# A server's titles and refusals reach the terminal without their control
# characters (ESC, BEL, BS, CR), the rest of each line kept.
controls=$'[\x01-\x08\x0b-\x1f\x7f]'
start_server "$TW_FIXTURES/hostile"
lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC" || { cat "$tmp/err" >&2; fail "the hostile lookup failed"; }
if LC_ALL=C grep -q "$controls" "$tmp/out"; then cat -A "$tmp/out" >&2; fail "a match line carries control characters"; fi
grep -q $'^gnudb\trock/a30c950c\tThe Sample\\]0;owned Players / Twelve' "$tmp/out" || { cat -A "$tmp/out" >&2; fail "the match line lost more than its controls"; }
discid --lookup --xmcd=standard --email jo@example.org --server "$url" "$TW_SAMPLE_DISC"
if LC_ALL=C grep -q "$controls" "$tmp/out" "$tmp/err"; then cat -A "$tmp/out" "$tmp/err" >&2; fail "the entry or its refusal carries control characters"; fi
start_server "$TW_FIXTURES/refusing"
lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC"
[ $? -eq 1 ] || fail "a refusal did not exit 1"
if LC_ALL=C grep -q "$controls" "$tmp/err"; then cat -A "$tmp/err" >&2; fail "the refusal carries control characters"; fi
grep -q "]0;ownedGo away" "$tmp/err" || { cat -A "$tmp/err" >&2; fail "the refusal line was not shown"; }

kill "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=""
lookup --email jo@example.org --server "$url" --timeout 2 "$TW_SAMPLE_DISC"
[ $? -eq 1 ] || fail "a refused connection did not exit 1"
grep -q "Cannot reach the server" "$tmp/err" || { cat "$tmp/err" >&2; fail "a refused connection gave no reason"; }

# MusicBrainz alone: the release's line, and the User-Agent with the address.
mb_line=$'musicbrainz\t9e5a3c1d-0b7e-4e59-9b8f-3c2a1d0e5f61\tSample Ensemble / Twelve Little Pieces\t2001'
start_server "$TW_FIXTURES/musicbrainz-sample"
lookup --email jo@example.org --source=musicbrainz "$TW_SAMPLE_DISC" || { cat "$tmp/err" >&2; fail "the MusicBrainz lookup failed"; }
[ "$(cat "$tmp/out")" = "$mb_line" ] || { cat -A "$tmp/out" >&2; fail "wrong MusicBrainz match line"; }
[ "$(wc -l <"$tmp/log")" -eq 1 ] || { cat "$tmp/log" >&2; fail "--source=musicbrainz asked gnudb too"; }
grep -q "^/ws/2/discid/gbeAzltLg_vcS4AeVPLJ4WuR5UU-?inc=recordings+artist-credits&cdstubs=no&toc=1+12+241779+150+19217+" "$tmp/log" ||
    { cat "$tmp/log" >&2; fail "the MusicBrainz request is not the disc-id lookup with its toc"; }
grep -q " User-Agent: Trackwright/1.1 ( jo@example.org )$" "$tmp/log" || { cat "$tmp/log" >&2; fail "the request lacks the User-Agent"; }
lookup --email jo@example.org --source=musicbrainz --xmcd=standard "$TW_SAMPLE_DISC" || fail "the MusicBrainz entry failed"
grep -qx "DTITLE=Sample Ensemble / Twelve Little Pieces" "$tmp/out" || { cat "$tmp/out" >&2; fail "the release's entry was not printed"; }
grep -qx "DYEAR=2001" "$tmp/out" && grep -qx "TTITLE11=Little Piece 12" "$tmp/out" || { cat "$tmp/out" >&2; fail "the release's year or titles are missing"; }
lookup --email jo@example.org --source=gnudb "$TW_SAMPLE_DISC"
[ $? -eq 1 ] || fail "gnudb alone found something it has no entry for"
[ "$(grep -c "/ws/2/" "$tmp/log")" -eq 2 ] || { cat "$tmp/log" >&2; fail "--source=gnudb asked MusicBrainz"; }
# Both: gnudb's lines first, then the release's.
start_server "$TW_FIXTURES/both"
lookup --email jo@example.org "$TW_SAMPLE_DISC" || { cat "$tmp/err" >&2; fail "the lookup of both failed"; }
[ "$(sed -n 1p "$tmp/out")" = $'gnudb\trock/a30c950c\tThe Sample Players / Twelve Little Pieces\t' ] &&
    [ "$(sed -n 2p "$tmp/out")" = "$mb_line" ] && [ "$(wc -l <"$tmp/out")" -eq 2 ] ||
    { cat -A "$tmp/out" >&2; fail "not both sources' lines"; }
# A source that fails says so and does not hide the other's match.
start_server "$TW_FIXTURES/exact"
lookup --email jo@example.org "$TW_SAMPLE_DISC" || fail "a MusicBrainz 404 hid gnudb's match"
grep -q "MusicBrainz (127.0.0.1:[0-9]*) knows no release for the disc gbeAzltLg_vcS4AeVPLJ4WuR5UU-" "$tmp/err" ||
    { cat "$tmp/err" >&2; fail "MusicBrainz's 404 gave no reason"; }
discid --lookup --email jo@example.org --source=all "$TW_SAMPLE_DISC"
[ $? -eq 2 ] || fail "an unknown source was taken"

# Nothing links libcurl, and a plain run loads neither it nor nettle.
for program in $TW_LINKED_PROGRAMS; do
    if readelf -d "$program" | grep -q 'NEEDED.*libcurl'; then fail "$program links libcurl"; fi
done
LD_DEBUG=libs "$TW_DISCID" "$TW_SAMPLE_DISC" >/dev/null 2>"$tmp/libs" || fail "the plain run failed"
if grep -q "libcurl" "$tmp/libs"; then fail "a plain run loads libcurl"; fi
if grep -q "libnettle" "$tmp/libs"; then fail "a plain run loads libnettle"; fi
echo PASS
