#!/bin/bash
# Start-up options of the appointment displays, on a fixed date (Tuesday, 10 March
# 2026): "/x" preview days, "/a" automatic transfer of a weekly appointment three
# weeks old, "/g" the whole file, and the same through MV4.CFG.
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
when='2026-03-10 10:00:00'
run() { echo "HOME='$E2E_TMP/home' PATH=/usr/bin:/bin faketime '$when' '$MOLVENDA_BIN' $*"; }
# expect_exit ARGS CODE: the program started with ARGS ends by itself with CODE.
expect_exit() {
  e2e_next_server
  e2e_start "$(run "$1")"
  local code
  code=$(e2e_wait_exit 10)
  [[ "$code" == "$2" ]] || e2e_fail "$1: exit code $code, expected $2"
}
# expect_shown ARGS TEXT: the program started with ARGS shows TEXT; then Alt+X,
# leaving changes unsaved ("~N~ein") when asked.
expect_shown() {
  e2e_next_server
  e2e_start "$(run "$1")"
  e2e_wait_for "$2"
  e2e_keys M-x
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s "$E2E_TMP/exit_code" ]] && break
    if e2e_screen | grep -qF "speichern?"; then e2e_keys n; fi
    sleep 0.1
  done
  e2e_wait_exit 10 >/dev/null
}
mkdir -p "$E2E_TMP/home"
cp "$MOLVENDA_PROGRAM_DIR/DEUTSCH.CX3" "$E2E_TMP/"
printf 'LadeKalender=DEUTSCH\r\n' >"$E2E_TMP/MV4.CFG"
(cd "$E2E_TMP" && faketime "$when" "$make" BALD.TQ7 "2|08:00|Übermorgen früh|0" "9|-|Später|0")
(cd "$E2E_TMP" && faketime "$when" "$make" WOCHE.TQ7 "-21|07:30|Wochenbesprechung|0|W")

# Two days ahead: only with a preview of at least two days.
expect_exit "/hBALD" 1
expect_exit "/hBALD /x1" 1
expect_shown "/hBALD /x2" "12. 3. 2026, 08:00 Übermorgen früh"

# Three weeks old and weekly: moved on to today only with the automatic transfer.
expect_exit "/hWOCHE" 1
expect_shown "/hWOCHE /a" "10. 3. 2026, 07:30 Wochenbesprechung"

# The whole file, whatever is due.
expect_shown "/gBALD" "19. 3. 2026,       Später"

# The same settings from MV4.CFG.
printf 'LadeKalender=DEUTSCH\r\nTermineHeute=BALD\r\nVoranzeige=2\r\n' >"$E2E_TMP/MV4.CFG"
expect_shown "" "12. 3. 2026, 08:00 Übermorgen früh"
printf 'LadeKalender=DEUTSCH\r\nTermineHeute=BALD\r\nVoranzeige=1\r\n' >"$E2E_TMP/MV4.CFG"
expect_exit "" 1
e2e_next_server
e2e_finish
