#!/usr/bin/env bash
# trackwright-discid --lookup against the local test server, and the cost
# rule: no program links the HTTP library, and a plain run does not load it.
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
}
discid() { "$TW_DISCID" "$@" >"$tmp/out" 2>"$tmp/err"; }

start_server "$TW_FIXTURES/exact"

# Without an address: one line, exit 2, and the server sees nothing.
discid --lookup --server "$url" "$TW_SAMPLE_DISC"
[ $? -eq 2 ] || fail "--lookup without --email did not exit 2"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || { cat "$tmp/err" >&2; fail "--lookup without --email said more than one line"; }
grep -q -- "--email" "$tmp/err" || fail "the refusal does not name --email"
[ ! -s "$tmp/log" ] || fail "a request was sent without an address"

discid --lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC" || { cat "$tmp/err" >&2; fail "the lookup failed"; }
[ "$(cat "$tmp/out")" = "rock a30c950c The Sample Players / Twelve Little Pieces" ] || { cat "$tmp/out" >&2; fail "wrong match line"; }
grep -q "hello=jo+example.org+Trackwright+1.1&proto=6" "$tmp/log" || { cat "$tmp/log" >&2; fail "the hello lacks the address or proto=6"; }

discid --lookup --xmcd=standard --email jo@example.org --server "$url" "$TW_SAMPLE_DISC" || fail "the entry lookup failed"
grep -qx "DTITLE=The Sample Players / Twelve Little Pieces" "$tmp/out" || { cat "$tmp/out" >&2; fail "the entry was not printed"; }

start_server "$TW_FIXTURES/several"
discid --lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC" || fail "the lookup of several failed"
[ "$(wc -l <"$tmp/out")" -eq 2 ] || fail "not two match lines"

start_server "$TW_FIXTURES/none"
discid --lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC"
[ $? -eq 1 ] || fail "no match did not exit 1"
[ ! -s "$tmp/out" ] || fail "no match printed something"
grep -q "knows no entry for the disc a30c950c" "$tmp/err" || { cat "$tmp/err" >&2; fail "no match gave no reason"; }

# A server's titles and refusals reach the terminal without their control
# characters (ESC, BEL, BS, CR), the rest of each line kept.
controls=$'[\x01-\x08\x0b-\x1f\x7f]'
start_server "$TW_FIXTURES/hostile"
discid --lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC" || { cat "$tmp/err" >&2; fail "the hostile lookup failed"; }
if LC_ALL=C grep -q "$controls" "$tmp/out"; then cat -A "$tmp/out" >&2; fail "a match line carries control characters"; fi
grep -q "^rock a30c950c The Sample\]0;owned Players / Twelve" "$tmp/out" || { cat -A "$tmp/out" >&2; fail "the match line lost more than its controls"; }
discid --lookup --xmcd=standard --email jo@example.org --server "$url" "$TW_SAMPLE_DISC"
if LC_ALL=C grep -q "$controls" "$tmp/out" "$tmp/err"; then cat -A "$tmp/out" "$tmp/err" >&2; fail "the entry or its refusal carries control characters"; fi
start_server "$TW_FIXTURES/refusing"
discid --lookup --email jo@example.org --server "$url" "$TW_SAMPLE_DISC"
[ $? -eq 1 ] || fail "a refusal did not exit 1"
if LC_ALL=C grep -q "$controls" "$tmp/err"; then cat -A "$tmp/err" >&2; fail "the refusal carries control characters"; fi
grep -q "]0;ownedGo away" "$tmp/err" || { cat -A "$tmp/err" >&2; fail "the refusal line was not shown"; }

kill "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=""
discid --lookup --email jo@example.org --server "$url" --timeout 2 "$TW_SAMPLE_DISC"
[ $? -eq 1 ] || fail "a refused connection did not exit 1"
grep -q "Cannot reach the server" "$tmp/err" || { cat "$tmp/err" >&2; fail "a refused connection gave no reason"; }

# Nothing links libcurl, and a plain run does not load it.
for program in $TW_LINKED_PROGRAMS; do
    if readelf -d "$program" | grep -q 'NEEDED.*libcurl'; then fail "$program links libcurl"; fi
done
LD_DEBUG=libs "$TW_DISCID" "$TW_SAMPLE_DISC" >/dev/null 2>"$tmp/libs" || fail "the plain run failed"
if grep -q "libcurl" "$tmp/libs"; then fail "a plain run loads libcurl"; fi
echo PASS
