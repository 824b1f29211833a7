#!/bin/bash
# A terminal smaller than 80 x 25 shows what it has and what it needs instead of a
# cut-off screen; keys typed meanwhile are not acted on blind; when the terminal
# grows the program goes on with its whole screen.
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
e2e_start "HOME='$E2E_TMP/home' '$MOLVENDA_BIN'" 70 20
e2e_wait_for "Das Terminal ist zu klein!" 10
e2e_wait_for "Es hat 70 x 20 Zeichen, nötig sind 80 x 25."
e2e_wait_for "oder mit Enter trotzdem weiterarbeiten."
e2e_screen | grep -qF "Alt-X Exit" && e2e_fail "the cut-off screen shows through"
# F10 and Enter would open a menu; they wait while the notice shows.
e2e_keys F10
sleep 0.3
e2e_screen | grep -qF "ASCII-Tabelle" && e2e_fail "a key was acted on behind the notice"

e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "Alt-X Exit" 10
screen=$(e2e_screen)
grep -qF "Das Terminal ist zu klein" <<<"$screen" && e2e_fail "the notice stays after the terminal grew"
first=$(sed -n 1p <<<"$screen")
[[ "$first" == *"≡  Datei  Termine  Wiedervorlage"* ]] || e2e_fail "menu bar: $first"

# One line short again: the notice again; Enter goes on with the cut-off screen.
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 24
e2e_wait_for "Es hat 80 x 24 Zeichen, nötig sind 80 x 25." 10
e2e_keys Enter
e2e_wait_for "Datei  Termine" 10
e2e_screen | grep -qF "Das Terminal ist zu klein" && e2e_fail "Enter did not go on"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
