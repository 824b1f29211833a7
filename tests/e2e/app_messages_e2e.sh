#!/bin/bash
# Start-up messages are dialogs on the screen: a wrong VORANZEIGE in MV4.CFG, then an
# unknown option and a wrong "/x" value, each confirmed with Enter; the program then
# runs and Alt+X ends it with exit code 0.
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
printf 'Voranzeige=abc\r\n' >"$E2E_TMP/MV4.CFG"
e2e_start "HOME='$E2E_TMP/home' '$MOLVENDA_BIN' /q /x101"
e2e_wait_for "Fehler in Konfigurationsdatei!" 10
e2e_wait_for "Achtung"
e2e_keys Enter
e2e_wait_for "Ungültiger Parameter! (/q)"
e2e_keys Enter
e2e_wait_for "(101)"
e2e_keys Enter
e2e_wait_gone "Achtung"
e2e_settled | grep -qF "Achtung" && e2e_fail "a message is still open"
e2e_wait_for "Alt-X Exit"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
