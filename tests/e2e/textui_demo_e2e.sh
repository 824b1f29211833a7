#!/usr/bin/env bash
# The framework demo on the real terminal in tmux: menus open with F10, a window
# moves with Ctrl+F5 and the arrows, Alt+X ends the program and the terminal is
# given back in its old state.
source "$MOLVENDA_E2E_LIB"

demo="$MOLVENDA_BUILD_DIR/tests/textui/demo/textui_demo"
[[ -x "$demo" ]] || e2e_fail "demo program not built: $demo"

# Row (1-based) and column (0-based) of the first line holding TEXT, and of CHAR in it.
position_of() {
  local text=$1 char=$2 row line prefix
  row=$(e2e_screen | grep -nF -- "$text" | head -1 | cut -d: -f1)
  [[ -n "$row" ]] || { echo "none"; return; }
  line=$(e2e_screen | sed -n "${row}p")
  prefix=${line%%"$char"*}
  echo "$row ${#prefix}"
}

wait_gone() {
  local text=$1 i
  for ((i = 0; i < 200; i++)); do
    e2e_screen | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  e2e_fail "'$text' still on the screen"
}

e2e_start "$demo" 80 25
e2e_wait_for "Fenster 2"
e2e_wait_for "Alt-X Exit  F10 Menü  F6 Nächstes"
screen=$(e2e_screen)
grep -qF "  Datei  Fenster  Hilfe" <<<"$screen" || e2e_fail "menu bar missing"
grep -qF "╔═[■]════════════ Fenster 2 ═══════════2═[↑]═╗" <<<"$screen" || e2e_fail "active window frame"
grep -qF "┌───────────── Fenster 1 ────────1─────┐" <<<"$screen" || e2e_fail "passive window frame"
grep -qF "╚═══════════════════════════════════════════─┘" <<<"$screen" || e2e_fail "bottom frame with resize corner"
[[ "$(position_of "Fenster 2" "╔")" == "8 24" ]] || e2e_fail "window 2 not where it opened: $(position_of "Fenster 2" "╔")"

# F10 highlights the bar, Enter drops the first menu.
e2e_keys F10
sleep 0.2
e2e_keys Enter
e2e_wait_for "│ Neues Fenster  F4 │"
e2e_wait_for "├───────────────────┤"
e2e_wait_for "│ Beenden     Alt-X │"
e2e_keys Escape
wait_gone "Neues Fenster"
e2e_keys Escape
sleep 0.2

# Ctrl+F5, two steps right, one down, Enter.
e2e_keys C-F5
e2e_wait_for "↑↓←→ Bewegen  Enter OK  ESC Abbruch"
e2e_wait_for "┌──────────────── Fenster 2 ───────────2─────┐"
e2e_keys Right Right Down
sleep 0.2
e2e_keys Enter
e2e_wait_for "Alt-X Exit  F10 Menü"
e2e_wait_for "╔═[■]════════════ Fenster 2 ═══════════2═[↑]═╗"
[[ "$(position_of "Fenster 2" "╔")" == "9 26" ]] || e2e_fail "window 2 did not move: $(position_of "Fenster 2" "╔")"

# Alt+X ends the program with exit code 0 and restores the terminal.
e2e_keys M-x
code=$(e2e_wait_exit)
[[ "$code" == "0" ]] || e2e_fail "exit code $code"
stty_after=$(cat "$E2E_TMP/stty_after")
grep -qE '(^| )echo( |$)' <<<"$stty_after" || e2e_fail "echo not restored: $stty_after"
grep -qE '(^| )icanon( |$)' <<<"$stty_after" || e2e_fail "icanon not restored: $stty_after"
grep -qE '(^| )-echo( |$)|(^| )-icanon( |$)' <<<"$stty_after" && e2e_fail "terminal left raw: $stty_after"
wait_gone "Alt-X Exit"
e2e_finish
