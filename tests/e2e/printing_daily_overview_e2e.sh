#!/bin/bash
# The daily overview in the real program, on a fixed date (Tuesday, 10 March 2026):
# "Drucken, Tagesübersicht, Drucken" with the shipped text driver sends the day of the
# main calendar (the period left at 0) with its head, date line and the appointments
# of the open file into the file LPT1 is mapped to, and says where the printout is;
# the head of the month and the day's appointments, the long one hyphenated and
# justified, are in the file; a period typed backwards in "Zeitraum" prints in order.
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
when='2026-03-10 10:00:00'
out="$E2E_TMP/tag.prn"
run() { echo "HOME='$E2E_TMP/home' MV4_LPT1='$out' PATH=/usr/bin:/bin faketime '$when' '$MOLVENDA_BIN' $*"; }
mkdir -p "$E2E_TMP/home"
cp "$MOLVENDA_PROGRAM_DIR/DEUTSCH.CX3" "$E2E_TMP/"
printf 'LadeKalender=DEUTSCH\r\n' >"$E2E_TMP/MV4.CFG"
long="Abholung der Zuckerlieferungen am Hafen mit dem Werkzeugarten-Lastwagen und zwei Helfern"
(cd "$E2E_TMP" && faketime "$when" "$make" PRIVAT.TQ7 "0|09:00|$long|0" "0|-|Einkauf|0" "1|-|Morgen|0")

e2e_start "$(run /hPRIVAT+ /ttext)"
e2e_wait_for "Einkauf"
e2e_keys F10 r t d
e2e_wait_for "Der Ausdruck steht in der Datei"
e2e_keys Enter
sleep 0.2
[[ -s "$out" ]] || e2e_fail "nothing printed into $out"
text=$(iconv -f CP437 -t UTF-8 "$out")
grep -qF "März 2026, kein Schaltjahr" <<<"$text" || e2e_fail "no head: $text"
grep -qF "10. (Dienstag) Tagnummer 69" <<<"$text" || e2e_fail "no date line: $text"
# 64 columns beside the time: the line ends in a divided word, widened to the width.
first=$(grep -F "09:00" <<<"$text" | tr -d '\r')
[[ "$first" == *"09:00 "*"-" ]] || e2e_fail "the first line is not divided: '$first'"
grep -qF "Einkauf" <<<"$text" || e2e_fail "the untimed appointment is missing"
! grep -qF "Morgen" <<<"$text" || e2e_fail "the next day was printed"

# The period picked backwards, 11.3. to 10.3.: printed from the 10th to the 11th.
e2e_keys F10 r t z
e2e_wait_for "Zeitraum angeben:"
e2e_keys M-s
e2e_wait_for "Datum eingeben"
e2e_keys Right Enter
e2e_wait_for "11. 3. 2026"
e2e_keys M-e
e2e_wait_for "Datum eingeben"
e2e_keys Left Enter
sleep 0.3
e2e_keys M-k
sleep 0.3
e2e_keys F10 r t d
e2e_wait_for "Der Ausdruck steht in der Datei"
e2e_keys Enter
sleep 0.2
text=$(iconv -f CP437 -t UTF-8 "$out" | tr -d '\r')
ten=$(grep -n "^ *10\. " <<<"$text" | head -1 | cut -d: -f1)
eleven=$(grep -n "^ *11\. " <<<"$text" | head -1 | cut -d: -f1)
[[ -n "$ten" && -n "$eleven" && "$ten" -lt "$eleven" ]] || e2e_fail "days not in order: $text"
grep -qF "Morgen" <<<"$text" || e2e_fail "the appointment of the 11th is missing"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
