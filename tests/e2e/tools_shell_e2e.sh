#!/bin/bash
# "Betriebssystem": the screen is left with the warning, the shell's prompt says how
# to come back, "exit" returns to the program with its windows drawn again; a shell
# that is not there is named in a message and the program goes on.
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
# The screen above the info line, whose clock runs.
top() { e2e_screen | sed -n 1,23p; }
for shell in /bin/sh /bin/bash; do
  e2e_next_server
  e2e_start "HOME='$E2E_TMP/home' SHELL=$shell '$MOLVENDA_BIN'"
  e2e_wait_for "Bytes frei" 10
  e2e_keys M-Space
  e2e_wait_for "Taschenrechner"
  e2e_keys t
  e2e_wait_for "Taschenrechn"
  e2e_keys 4 2
  e2e_wait_for "42  ║"
  before=$(e2e_settled top)
  e2e_keys M-d
  e2e_wait_for "Betriebssystem"
  e2e_keys y
  e2e_wait_for "Schalten Sie bitte Ihren Rechner erst aus" 10
  e2e_wait_for "Rückkehr zu MOLVENDA mit EXIT!" 10
  screen=$(e2e_screen)
  grep -qF "Achtung!" <<<"$screen" || e2e_fail "$shell: no warning"
  grep -qF "MOLVENDA mit hoher Wahrscheinlichkeit einen Systemabsturz zur Folge!" <<<"$screen" ||
    e2e_fail "$shell: the warning is cut"
  grep -qF "Bytes frei" <<<"$screen" && e2e_fail "$shell: the program's screen is still there"
  e2e_keys "echo MV4_SHELL_\$((6*7))" Enter
  e2e_wait_for "MV4_SHELL_42"
  e2e_keys "exit" Enter
  e2e_wait_for "Bytes frei" 10
  for ((i = 0; i < 50; i++)); do
    after=$(top)
    [[ "$after" == "$before" ]] && break
    sleep 0.2
  done
  [[ "$after" == "$before" ]] || e2e_fail "$shell: the screen came back different:
$after
--- before ---
$before"
  e2e_keys 0 =
  e2e_wait_for "420"
  e2e_keys M-x
  code=$(e2e_wait_exit 10)
  [[ "$code" == 0 ]] || e2e_fail "$shell: exit code $code"
done

e2e_next_server
e2e_start "HOME='$E2E_TMP/home' SHELL=/nonexistent/shell '$MOLVENDA_BIN'"
e2e_wait_for "Bytes frei" 10
e2e_keys M-d
e2e_wait_for "Betriebssystem"
e2e_keys y
e2e_wait_for "/nonexistent/shell nicht gefunden!" 10
e2e_keys Enter
e2e_wait_gone "nicht gefunden"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code after the missing shell"
e2e_finish
