#!/bin/bash
# The desktop file with the real program: on the demo file's day, the today list,
# a calendar window moved and zoomed, its information and date-calculation windows,
# the month overview, the holiday list, the calculator with a sum begun and the
# character table are saved with "Oberfläche speichern"; the program started again
# shows the same screen after "Oberfläche laden". With DESKTOPAUTOSTORE the desktop
# comes back by itself at start, and a window closed before quitting is gone at the
# next start.
source "$MOLVENDA_E2E_LIB"

e2e_demo_files
desktop="$MV4DIR/MV4.DSK"
run="HOME='$E2E_TMP/home' faketime '$demo_day 10:00:00' '$MOLVENDA_BIN'"

# The screen without the info line, whose clock runs.
shown() { e2e_screen | sed '24d'; }
# expect_before WHEN: the screen is the one saved.
expect_before() {
  local now i
  for ((i = 0; i < 50; i++)); do
    now=$(shown)
    [[ "$now" == "$before" ]] && return 0
    sleep 0.2
  done
  [[ "$now" == "$before" ]] || e2e_fail "another screen $1:
$(diff <(echo "$before") <(echo "$now"))"
}

e2e_start "$run"
e2e_wait_for "Zahnarzt Dr. Berger" 10
e2e_keys F9
e2e_wait_for "DEUTSCH.CX3 (K)"
e2e_keys C-F5
for _ in 1 2 3 4 5 6 7 8 9 10; do e2e_keys Right; done
e2e_keys Down Down Enter
e2e_keys F5
e2e_keys C-F9
e2e_wait_for "DEUTSCH.CX3 (I)"
e2e_keys S-F9
e2e_wait_for "DEUTSCH.CX3 (B)"
e2e_keys M-1
e2e_keys S-F8
e2e_wait_for "Übersicht für:"
e2e_keys Enter
e2e_wait_for "DEMO.TQ7 (ÜA)"
e2e_keys M-k
e2e_keys r
e2e_keys f
e2e_wait_for "DEUTSCH.CX3 (F)"
e2e_keys M-d
e2e_keys Left
e2e_keys t
e2e_wait_for "Taschenrechn"
e2e_keys 1 2 + 3
e2e_keys M-d
e2e_keys Left
e2e_keys a
e2e_wait_for "ASCII-Tabelle"
e2e_keys A
e2e_wait_for "Hex: 41"
e2e_keys M-o
e2e_keys s
for ((i = 0; i < 100; i++)); do [[ -s "$desktop" ]] && break; sleep 0.05; done
[[ -s "$desktop" ]] || e2e_fail "no $desktop written"
e2e_wait_gone "Oberfläche wird gespeichert"
before=$(e2e_settled shown)
[[ $(head -c 20 "$desktop" | od -An -c | tr -d ' \n') == '023Molvenda-DeskTop032' ]] ||
  e2e_fail "the file does not begin with the signature: $(head -c 20 "$desktop" | od -An -c)"
e2e_quit

# Started again: the today list as at every start, then the desktop as it was.
e2e_next_server
e2e_start "$run"
e2e_wait_for "Zahnarzt Dr. Berger" 10
e2e_keys M-o
e2e_keys l
e2e_wait_for "Hex: 41" 10
expect_before "after loading"
e2e_quit

# DESKTOPAUTOSTORE: loaded at start without a word, saved at quit.
printf 'LadeKalender=DEUTSCH\r\nDeskTopAutoStore=1\r\n' >"$E2E_TMP/MV4.CFG"
e2e_next_server
e2e_start "$run"
e2e_wait_for "Hex: 41" 10
expect_before "at the start with DESKTOPAUTOSTORE"
e2e_keys M-F3
e2e_wait_gone "ASCII-Tabelle"
e2e_quit

e2e_next_server
e2e_start "$run"
e2e_wait_for "Taschenrechn" 10
sleep 0.3
e2e_screen | grep -qF "ASCII-Tabelle" && e2e_fail "the closed character table came back"
e2e_screen | grep -qF "DEUTSCH.CX3 (F)" || e2e_fail "the holiday list did not come back"
e2e_quit
e2e_finish
