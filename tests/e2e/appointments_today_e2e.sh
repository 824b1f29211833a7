#!/bin/bash
# Today's appointments at start-up, on a fixed date (Tuesday, 10 March 2026):
#  - "/hPRIVAT" with an appointment due today opens its window, the text with its
#    placeholders filled, and the preview brings tomorrow's one announced a day ahead;
#  - with nothing due the program ends at once with exit code 1, "/hPRIVAT+" starts
#    anyway without a window;
#  - Ins, a text and a time, Enter stores an appointment that is there after Alt+X,
#    "~J~a" and a new start.
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
when='2026-03-10 10:00:00'
run() { echo "HOME='$E2E_TMP/home' PATH=/usr/bin:/bin faketime '$when' '$MOLVENDA_BIN' $*"; }
mkdir -p "$E2E_TMP/home"
cp "$MOLVENDA_PROGRAM_DIR/DEUTSCH.CX3" "$E2E_TMP/"
printf 'LadeKalender=DEUTSCH\r\n' >"$E2E_TMP/MV4.CFG"

# Due today, tomorrow (announced one day ahead) and in a week (not announced).
(cd "$E2E_TMP" && faketime "$when" "$make" PRIVAT.TQ7 \
  "0|09:00|Besprechung am %DWT, dem %DT.|0" "1|-|Bericht abgeben|1" "7|12:00|Mittagessen|0")
e2e_start "$(run /hPRIVAT)"
e2e_wait_for "Besprechung am Dienstag, dem 10."
screen=$(e2e_screen)
grep -qF "PRIVAT.TQ7" <<<"$screen" || e2e_fail "no window titled with the file"
grep -qF "11.  3.  2026,       Bericht abgeben" <<<"$screen" || grep -qF "11. 3. 2026,       Bericht abgeben" <<<"$screen" ||
  e2e_fail "tomorrow's announced appointment is missing"
grep -qF "Mittagessen" <<<"$screen" && e2e_fail "an appointment a week ahead was announced"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code after Alt+X, expected 0"

# Nothing due: ends at once with exit code 1 and no message.
(cd "$E2E_TMP" && faketime "$when" "$make" LEER.TQ7 "5|12:00|Irgendwann|0")
e2e_next_server
e2e_start "$(run /hLEER)"
code=$(e2e_wait_exit 10)
[[ "$code" == 1 ]] || e2e_fail "exit code $code with nothing due, expected 1"

# With "+" the program starts anyway, without a list window.
e2e_next_server
e2e_start "$(run /hLEER+)"
e2e_wait_for "Alt-X"
e2e_screen | grep -qF "LEER.TQ7" && e2e_fail "a window was opened for nothing due"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code with /hLEER+, expected 0"

# Insert an appointment, save on leaving, find it after a restart.
e2e_next_server
e2e_start "$(run /hPRIVAT)"
e2e_wait_for "Besprechung am"
e2e_keys IC
e2e_wait_for "Termin eingeben"
e2e_keys "Zahnarzt Dr. Weiss" Tab Tab "16:45" Enter
e2e_wait_for "16:45 Zahnarzt Dr. Weiss"
e2e_keys M-x
e2e_wait_for "speichern?"
e2e_keys j
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code after saving, expected 0"

e2e_next_server
e2e_start "$(run /hPRIVAT)"
e2e_wait_for "16:45 Zahnarzt Dr. Weiss"
e2e_keys M-x
e2e_wait_exit 10 >/dev/null
e2e_next_server
e2e_finish
