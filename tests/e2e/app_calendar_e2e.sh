#!/bin/bash
# "molvenda /sENGLAND" opens the shipped calendar's window at the top left; F9 with
# the one calendar opens a second window of it, Alt+0 lists both, Alt+X ends.
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
e2e_start "HOME='$E2E_TMP/home' '$MOLVENDA_BIN' /sENGLAND"
e2e_wait_for "ENGLAND.CX3" 10
screen=$(e2e_screen)
row=$(grep -n "ENGLAND.CX3" <<<"$screen" | head -1 | cut -d: -f1)
[[ "$row" == 3 ]] || e2e_fail "calendar window title on row $row, expected 3 (line 1 of the desktop)"
e2e_keys F9
sleep 0.5
e2e_keys M-0
e2e_wait_for "Fenster-Liste"
count=$(e2e_screen | grep -c "║ .*ENGLAND.CX3" || true)
[[ "$count" -ge 2 ]] || e2e_fail "the window list shows $count calendar windows"
e2e_keys Escape
sleep 0.3
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
