#!/bin/bash
# The month overview of the shipped demo file, on the day the file was made (its
# first three appointments are that day's): the today display opens at start-up,
# Shift+F8 and Enter take the month of today, and today's line shows its three
# appointments as "■■■" from column 11; Enter on it opens the list of that day.
source "$MOLVENDA_E2E_LIB"

e2e_demo_files
day=$demo_day

e2e_start "HOME='$E2E_TMP/home' faketime '$day 10:00:00' '$MOLVENDA_BIN'"
e2e_wait_for "Zahnarzt Dr. Berger" 10
e2e_keys S-F8
e2e_wait_for "Übersicht für:"
e2e_keys Enter
e2e_wait_for "DEMO.TQ7 (ÜA)" 5

weekdays=(Mo Di Mi Do Fr Sa So)
label=$(printf '%s.,%2d.%2d.' "${weekdays[$(( $(date -d "$day" +%u) - 1 ))]}" \
  "$((10#$(date -d "$day" +%d)))" "$((10#$(date -d "$day" +%m)))")
line=$(e2e_screen | grep -F "║$label" | head -1)
[[ -n "$line" ]] || e2e_fail "no line for today ($label)"
[[ "$line" == "║$label ■■■ "* ]] || e2e_fail "today's bar is not three long from column 11: '$line'"

e2e_keys Enter
e2e_wait_for "Geburtstag von Anna" 5
screen=$(e2e_screen)
grep -qF "DEMO.TQ7 (ÜA)" <<<"$screen" && e2e_fail "the day's list did not come to the front"
grep -qF "Abgabe Quartalsbericht" <<<"$screen" && e2e_fail "the day's list shows another day"

e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
