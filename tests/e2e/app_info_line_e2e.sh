#!/bin/bash
# The info line runs its clock and goes away through "Optionen" / "Statuszeile".
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
e2e_start "HOME='$E2E_TMP/home' '$MOLVENDA_BIN'"
e2e_wait_for "Bytes frei" 10
first=$(e2e_screen | sed -n 24p)
for ((i = 0; i < 50; i++)); do
  sleep 0.2
  second=$(e2e_screen | sed -n 24p)
  [[ "$first" != "$second" ]] && break
done
[[ "$first" != "$second" ]] || e2e_fail "the clock does not run: $first"

e2e_keys M-o
e2e_wait_for "Statuszeile"
e2e_keys t
e2e_wait_for "Datum und Uhrzeit anzeigen"
e2e_wait_for "[X]"
e2e_keys Space
e2e_wait_for "[ ]"
e2e_keys Enter
e2e_wait_gone "Bytes frei"
row24=$(e2e_settled | sed -n 24p)
[[ "$row24" == ░* ]] || e2e_fail "the desktop did not take the line: $row24"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
