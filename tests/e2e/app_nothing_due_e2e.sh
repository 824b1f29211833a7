#!/bin/bash
# "molvenda /hTERMINE" with no TERMINE.TQ7 anywhere ends at once with exit code 1,
# without a message.
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
e2e_start "HOME='$E2E_TMP/home' PATH=/usr/bin:/bin '$MOLVENDA_BIN' /hTERMINE"
code=$(e2e_wait_exit 10)
[[ "$code" == 1 ]] || e2e_fail "exit code $code, expected 1"
screen=$(e2e_screen)
grep -qF "Achtung" <<<"$screen" && e2e_fail "a message was shown"
e2e_finish
