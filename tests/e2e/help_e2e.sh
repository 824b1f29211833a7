#!/bin/bash
# The help in the real program, on a fixed date:
#  - F1 on the appointment list window opens the help window with the page of the
#    list window;
#  - the keyword index (Shift+F1) finds "Feiertag" by typing it, asks which of its
#    pages, and the help window shows the one chosen;
#  - F1 inside the dialog "Termin eingeben" shows that dialog's page above it, and
#    Esc goes back to the dialog;
#  - "Optionen, Dokumentation" shows the whole help in the pager and comes back;
#  - without MV4.HLP, F1 says "Zugriff auf MV4.HLP nicht möglich!".
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
when='2026-03-10 10:00:00'
run() { echo "HOME='$E2E_TMP/home' PATH=/usr/bin:/bin PAGER= faketime '$when' '$MOLVENDA_BIN' $*"; }
mkdir -p "$E2E_TMP/home"
cp "$MOLVENDA_PROGRAM_DIR/DEUTSCH.CX3" "$E2E_TMP/"
printf 'LadeKalender=DEUTSCH\r\n' >"$E2E_TMP/MV4.CFG"
(cd "$E2E_TMP" && faketime "$when" "$make" PRIVAT.TQ7 "0|09:00|Besprechung|0" "1|-|Bericht abgeben|1")

e2e_start "$(run /gPRIVAT)"
e2e_wait_for "Besprechung"

# F1 on the list window: its page in the help window.
e2e_keys F1
e2e_wait_for "Das Terminfenster"
screen=$(e2e_screen)
grep -qF "═ Hilfe ═" <<<"$screen" || e2e_fail "no help window"
grep -qF "F1 Hilfe zur Hilfe" <<<"$screen" || e2e_fail "the status line of the help window is missing"
e2e_keys Escape
e2e_wait_gone "Das Terminfenster"

# The keyword index finds "Feiertag"; it is on several pages.
e2e_keys S-F1
e2e_wait_for "Hilfe - Stichwortverzeichnis"
e2e_keys F e i e r t a g
sleep 0.3
e2e_keys Enter
e2e_wait_for "Stichwort : Feiertag"
screen=$(e2e_screen)
choice=$(grep -oE '\(.\) [0-9]{3} .*' <<<"$screen" | head -1 | sed -E 's/^\(.\) [0-9]{3} //; s/ {2,}.*$//')
[[ -n "$choice" ]] || e2e_fail "no page offered for Feiertag"
e2e_keys Enter
for ((i = 0; i < 100; i++)); do
  e2e_screen | grep -qF "Stichwort : Feiertag" || break
  sleep 0.05
done
screen=$(e2e_screen)
grep -qF "Stichwort : Feiertag" <<<"$screen" && e2e_fail "the page choice did not close"
grep -qF "═ Hilfe ═" <<<"$screen" || e2e_fail "no help window after the choice"
grep -qF "$choice" <<<"$screen" || e2e_fail "the help window does not show '$choice'"
e2e_keys Escape
sleep 0.3

# F1 inside "Termin eingeben": the dialog's page, above the dialog.
e2e_keys Enter
e2e_wait_for "Termin eingeben"
e2e_keys F1
e2e_wait_for "Im Dialog »Termin eingeben« tragen Sie einen Termin ein"
e2e_keys Escape
e2e_wait_gone "Im Dialog »Termin eingeben«"
e2e_screen | grep -qF "Termin eingeben" || e2e_fail "the dialog is gone with the help"
e2e_keys Escape
sleep 0.3

# The documentation in the pager (less), and back.
e2e_keys M-o
e2e_wait_for "Dokumentation"
e2e_keys d
e2e_wait_for "Molvenda V5.01 - Dokumentation"
e2e_keys q
e2e_wait_for "Besprechung"

e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"

# A program directory without MV4.HLP: the help says it cannot be reached.
e2e_next_server
mkdir -p "$E2E_TMP/bare"
cp "$MOLVENDA_PROGRAM_DIR/MV4.HLQ" "$E2E_TMP/bare/"
e2e_start "MV4DIR='$E2E_TMP/bare' $(run)"
e2e_wait_for "Bytes frei"
e2e_keys F1
e2e_wait_for "Zugriff auf MV4.HLP nicht möglich!"
e2e_keys Enter
sleep 0.3
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code without a help file, expected 0"
e2e_finish
