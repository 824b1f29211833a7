#!/bin/bash
# "molvenda /sDEUTSCH" on 24 December 2024: the German calendar's window shows
# December 2024 with the 24th highlighted and the month's holidays listed; Ctrl+->
# moves to January 2025 with its holidays; Alt+X ends with exit code 0.
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
e2e_start "HOME='$E2E_TMP/home' faketime '2024-12-24 10:00:00' '$MOLVENDA_BIN' /sDEUTSCH"
e2e_wait_for "Dezember  2024" 10
screen=$(e2e_screen)

# The window's top line is line 1 of the desktop (screen row 3), the kind letter
# stays visible however long the program directory's name is.
row=$(grep -n "DEUTSCH.CX3 (K)" <<<"$screen" | head -1 | cut -d: -f1)
[[ "$row" == 3 ]] || e2e_fail "calendar window title on row ${row:-none}, expected 3"
grep -qF "▌Mo│Di│Mi│Do│Fr│Sa│So▐" <<<"$screen" || e2e_fail "no weekday header"
grep -qF "▌23│24│25│26│27│28│29▐" <<<"$screen" || e2e_fail "no week of the 24th"
grep -qF "▌30│31│  │  │  │  │  ▐" <<<"$screen" || e2e_fail "no last week"
for holiday in "24.12.: Heiligabend" "25.12.: 1. Weihnachts" "26.12.: 2. Weihnachts" "31.12.: Silvester"; do
  grep -qF "$holiday" <<<"$screen" || e2e_fail "holiday '$holiday' not listed"
done

# Today in the current-day colour (grey background: ANSI 47, or the DOS shade 248 on
# a terminal with 256 colours), its neighbours not.
week=$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | grep -F "24" | grep -F "29" | head -1)
grey=$'\e\\[(47|48;5;248)m'
grep -qE "${grey}24" <<<"$week" || e2e_fail "the 24th is not highlighted: $(cat -v <<<"$week")"
grep -qE "${grey}23" <<<"$week" && e2e_fail "the 23rd is highlighted as well"

e2e_keys C-Right
e2e_wait_for "Januar  2025" 5
screen=$(e2e_screen)
grep -qF " 1. 1.: Neujahr" <<<"$screen" || e2e_fail "January's holidays not listed"
grep -qF "24.12.: Heiligabend" <<<"$screen" && e2e_fail "December's holidays still listed"

e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
