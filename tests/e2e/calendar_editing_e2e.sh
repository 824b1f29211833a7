#!/bin/bash
# Editing a calendar in the program, on 10 June 2026: "molvenda /sDEUTSCH" on a copy
# of the German calendar; "Kalender", "Ändern", "Feiertage" opens the holiday list;
# "Neu", "Edit" and "Lage" add "Betriebsausflug" on 14 June as a free day; the
# calendar window lists it at once; Shift+F2 saves it after the question (the old
# file kept as DEUTSCH.BAK); the shell's year list and a fresh start show it too.
source "$MOLVENDA_E2E_LIB"

when='2026-06-10 10:00:00'
mkdir -p "$E2E_TMP/home"
cp "$MOLVENDA_PROGRAM_DIR/DEUTSCH.CX3" "$E2E_TMP/"
run() { echo "HOME='$E2E_TMP/home' faketime '$when' '$MOLVENDA_BIN' $*"; }

e2e_start "$(run /sDEUTSCH)"
e2e_wait_for "Juni  2026" 10
e2e_keys M-k
e2e_wait_for "Ändern"
e2e_keys r
e2e_wait_for "Feiertage"
e2e_keys f
e2e_wait_for "DEUTSCH.CX3 (F)"
e2e_wait_for "Heilige Drei Könige"

e2e_keys M-n
e2e_keys Enter
e2e_wait_for "Name:"
e2e_keys Betriebsausflug Enter
e2e_wait_for "Betriebsausflug"
e2e_keys M-g
e2e_wait_for "Alte Einstellung"
# The years, then the "Aktiv" box (on), then the date.
e2e_keys Tab Tab Tab Space Tab 14.6.
e2e_wait_for "14.6."
e2e_keys Enter
sleep 0.3
e2e_keys M-F3  # the holiday list closes; the calendar window is in front
e2e_wait_for "14. 6.: Betriebsausflu" 5

e2e_keys S-F2
e2e_wait_for "Änderungen in Kalendarium"
e2e_keys j
sleep 0.3
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
[[ -f "$E2E_TMP/DEUTSCH.BAK" ]] || e2e_fail "no DEUTSCH.BAK beside the saved calendar"
cmp -s "$E2E_TMP/DEUTSCH.BAK" "$MOLVENDA_PROGRAM_DIR/DEUTSCH.CX3" || e2e_fail "DEUTSCH.BAK is not the previous file"

# The year's holidays from the shell: the new one, a free day (*).
year=$(cd "$E2E_TMP" && HOME="$E2E_TMP/home" "$MOLVENDA_BIN" --holidays DEUTSCH 2026)
grep -qF "14.06.2026 * Betriebsausflug" <<<"$year" || e2e_fail "--holidays does not list it: $year"
grep -qF "04.06.2026 - Fronleichnam" <<<"$year" || e2e_fail "the other holidays are gone: $year"

# A fresh start reads it back.
e2e_next_server
e2e_start "$(run /sDEUTSCH)"
e2e_wait_for "Juni  2026" 10
e2e_wait_for "14. 6.: Betriebsausflu" 5
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code after the fresh start, expected 0"
e2e_finish
