#!/bin/bash
# "molvenda" starts with menu bar, info line and status line; F10 opens the first
# menu; Alt+X quits with exit code 0 and gives the terminal back.
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
stty -a >"$E2E_TMP/stty_before" 2>&1 || true
e2e_start "HOME='$E2E_TMP/home' '$MOLVENDA_BIN'"
e2e_wait_for "Datei  Termine" 10
e2e_wait_for "Bytes frei"
e2e_wait_for "Alt-X Exit"
screen=$(e2e_screen)
first=$(sed -n 1p <<<"$screen")
[[ "$first" == *"≡  Datei  Termine  Wiedervorlage  Fenster  Kalender  Drucken  Optionen  Hilfe"* ]] ||
  e2e_fail "menu bar: $first"
info=$(sed -n 24p <<<"$screen")
[[ "$info" =~ ^[0-9]{2}\.[0-9]{2}\.[0-9]{4},\ [0-9]{2}:[0-9]{2}:[0-9]{2}h\ +[0-9]+\ Bytes\ frei ]] ||
  e2e_fail "info line: $info"
status=$(sed -n 25p <<<"$screen")
[[ "$status" == *"Alt-X Exit"*"F10 Menü"*"F1 Hilfe"* ]] || e2e_fail "status line: $status"

# F10 selects the first menu of the bar (its hint shows), Enter drops it down.
e2e_keys F10
e2e_wait_for "Hilfsprogramme und Informationen"
e2e_keys Enter
e2e_wait_for "ASCII-Tabelle"
e2e_wait_for "Taschenrechner"
e2e_wait_for "Über Molvenda"
e2e_keys Escape
sleep 0.3
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
# The terminal is back in its cooked mode with echo.
grep -q ' icanon' "$E2E_TMP/stty_after" || e2e_fail "terminal left without icanon: $(cat "$E2E_TMP/stty_after")"
grep -q ' echo' "$E2E_TMP/stty_after" || e2e_fail "terminal left without echo"
e2e_finish
