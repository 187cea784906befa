#!/usr/bin/env bash
# Quit asks first: Return (CONTINUE!), Escape and the question's own close
# button all keep the program running; Quit Program! ends it with 0. The
# main window's close button ends it at once.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup wm

e2e_note "Quit answered CONTINUE!, Escape, the close button, then Quit Program!"
e2e_start
win=$(e2e_window "^Trackwright")
e2e_keys "$win" ctrl+q
req=$(e2e_window "User Sanity Check")
e2e_shot quit-requester
e2e_keys "$req" Return
e2e_gone "User Sanity Check"
e2e_handled "$win"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "CONTINUE! ended the program"
for answer in Escape alt+F4; do
    e2e_keys "$win" q
    req=$(e2e_window "User Sanity Check")
    e2e_keys "$req" "$answer"
    e2e_gone "User Sanity Check"
    e2e_handled "$win"
    kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "$answer in the Quit question ended the program"
done
e2e_keys "$win" q
req=$(e2e_window "User Sanity Check")
# Tab moves from CONTINUE! to Quit Program!, space presses it.
e2e_keys "$req" Tab space
code=0
e2e_wait_exit 20 || code=$?
[ "$code" -eq 0 ] || e2e_fail "Quit Program! ended with $code, not 0"

e2e_note "the close button"
e2e_start
win=$(e2e_window "^Trackwright")
e2e_keys "$win" alt+F4
code=0
e2e_wait_exit 20 || code=$?
[ "$code" -eq 0 ] || e2e_fail "closing the window ended with $code, not 0"
[ -z "$(xdotool search --name "User Sanity Check" 2>/dev/null)" ] || e2e_fail "closing the window asked a question"
echo "PASS"
