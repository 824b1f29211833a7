#!/bin/bash
# Print jobs from the menus of the real program into a print file, with the shipped
# text driver, whose file is then plain text; the program says where the printout
# went:
#  - the year calendar of the German calendar, and a year it does not cover;
#  - Ctrl+P in the list window of a whole file: its appointments under the head and
#    the date line of their day, on a fixed date (Tuesday, 10 March 2026).
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
env="HOME='$E2E_TMP/home' MV4_LPT1='$E2E_TMP/drucker.prn'"
e2e_start "$env '$MOLVENDA_BIN' /kDEUTSCH /ttext"
e2e_wait_for "Alt-X Exit"
e2e_keys F10 r j d
e2e_wait_for "Jahr eingeben:"
e2e_keys 2027 Enter
e2e_wait_for "Der Ausdruck steht in der Datei" 20
e2e_keys Enter
sleep 0.2

# A year the calendar does not cover: the message, and nothing more is printed.
cp "$E2E_TMP/drucker.prn" "$E2E_TMP/erstes.prn"
e2e_keys F10 r j d
e2e_wait_for "Jahr eingeben:"
e2e_keys 2400 Enter
e2e_wait_for "Hauptkalender für 2400 ungültig!"
e2e_keys Enter
sleep 0.2
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"

out="$E2E_TMP/drucker.prn"
[[ -s "$out" ]] || e2e_fail "no print file"
cmp -s "$out" "$E2E_TMP/erstes.prn" || e2e_fail "the refused year changed the print file"
text=$(iconv -f CP437 -t UTF-8 "$out")
for part in " 2027" "║ Januar           │ Februar          │ März             ║" "Woche: ║" \
            "Mo.    ║" " 1.  1.: Neujahr" "25. 12.: 1. Weihnachtstag"; do
  grep -qF -- "$part" <<<"$text" || e2e_fail "the year calendar lacks '$part'"
done
[[ $(grep -c "Woche:" <<<"$text") == 4 ]] || e2e_fail "not four rows of months"

# The list window of a whole file and Ctrl+P ("~A~lle").
make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
when='2026-03-10 10:00:00'
(cd "$E2E_TMP" && faketime "$when" "$make" PRIVAT.TQ7 \
  "0|09:00|Besprechung|0" "0|-|Blumen besorgen|0" "1|14:30|Zahnarzt Dr. Berger|0")
rm -f "$out"
e2e_next_server
e2e_start "$env faketime '$when' '$MOLVENDA_BIN' /kDEUTSCH /gPRIVAT /ttext"
e2e_wait_for "Zahnarzt Dr. Berger"
e2e_keys C-p
e2e_wait_for "Der Ausdruck steht in der Datei" 20
e2e_keys Enter
sleep 0.2
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
[[ -s "$out" ]] || e2e_fail "no print file of the list"
text=$(iconv -f CP437 -t UTF-8 "$out")
for part in "März 2026, kein Schaltjahr" "10. (Dienstag) Tagnummer 69" "09:00 " "Besprechung" \
            "Blumen besorgen" "11. (Mittwoch) Tagnummer 70" "14:30 " "Zahnarzt Dr. Berger"; do
  grep -qF -- "$part" <<<"$text" || e2e_fail "the list printout lacks '$part'"
done
[[ $(grep -c "März 2026" <<<"$text") == 1 ]] || e2e_fail "more than one head"
e2e_finish
