#!/usr/bin/env bash
# Start-up failures and their exit codes: no display, no gadget font, and a
# drive that cannot be opened (its requester, then a normal end).
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup

e2e_note "no display"
code=0
env -u DISPLAY HOME="$E2E_TMP/home" LANGUAGE=en timeout 20 "$E2E_TMP/app/trackwright" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || code=$?
[ "$code" -eq 122 ] || e2e_fail "without a display the exit code was $code, not 122"

e2e_note "no gadget font"
code=0
env HOME="$E2E_TMP/home" LANGUAGE=en FONTCONFIG_FILE="$TW_E2E_DATA/empty-fonts.conf" \
    timeout 20 "$E2E_TMP/app/trackwright" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || code=$?
# The program ends with 320; a process's exit status keeps its low 8 bits.
[ "$code" -eq $((320 % 256)) ] || e2e_fail "without the gadget font the exit status was $code, not 64 (320)"

e2e_note "a drive that cannot be opened"
e2e_icon "DEVICENAME=$E2E_TMP/no-such-disc.toc" "UNITNUMBER=4" "DBASEPATHNAME=$E2E_TMP/db"
e2e_start
req=$(e2e_window "Invalid ToolType")
e2e_shot device-requester
e2e_keys "$req" Return
code=0
e2e_wait_exit 20 || code=$?
[ "$code" -eq 0 ] || e2e_fail "after the device requester the exit code was $code, not 0"
echo "PASS"
