#!/bin/bash
# The info line runs its clock and goes away through "Optionen" / "Statuszeile".
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
e2e_start "HOME='$E2E_TMP/home' '$MOLVENDA_BIN'"
e2e_wait_for "Bytes frei" 10
first=$(e2e_screen | sed -n 24p)
sleep 1.2
second=$(e2e_screen | sed -n 24p)
[[ "$first" != "$second" ]] || e2e_fail "the clock does not run: $first"

e2e_keys M-o
e2e_wait_for "Statuszeile"
e2e_keys t
e2e_wait_for "Datum und Uhrzeit anzeigen"
e2e_wait_for "[X]"
e2e_keys Space
e2e_wait_for "[ ]"
e2e_keys Enter
sleep 0.5
screen=$(e2e_screen)
grep -qF "Bytes frei" <<<"$screen" && e2e_fail "the info line is still shown"
row24=$(sed -n 24p <<<"$screen")
[[ "$row24" == ░* ]] || e2e_fail "the desktop did not take the line: $row24"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
