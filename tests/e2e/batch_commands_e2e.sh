#!/bin/bash
# The batch mode of the real binary on files in a temporary directory, on a fixed
# date (Tuesday, 10 March 2026): --today, --list, --holidays, --info, their exit codes
# 0, 1 and 2, a damaged file, an unknown option, the output encoding, reading a file
# the full-screen program has open, the cached table of appointments announced ahead,
# a password-protected file without a terminal and with one (typed without echo), and
# that libical and cairo are loaded only when an iCalendar file is read or a page drawn.
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
make_secret="$MOLVENDA_BUILD_DIR/bench/batch/make_batch_file"
when='2026-03-10 10:00:00'
[[ -x "$make" ]] || e2e_fail "no $make"
[[ -x "$make_secret" ]] || e2e_fail "no $make_secret"
cd "$E2E_TMP"
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG

# batch ARGS...: runs the binary without a terminal; sets out, err and code.
batch() {
  set +e
  out=$(faketime "$when" setsid -w "$MOLVENDA_BIN" "$@" </dev/null 2>"$E2E_TMP/err")
  code=$?
  set -e
  err=$(cat "$E2E_TMP/err")
}
expect() {  # expect CODE OUT ERR [what]
  [[ "$code" == "$1" ]] || e2e_fail "${4:-}: exit code $code, expected $1 (err: $err)"
  [[ "$out" == "$2" ]] || e2e_fail "${4:-}: output
$out
expected
$2"
  [[ "$err" == "$3" ]] || e2e_fail "${4:-}: error output '$err', expected '$3'"
}

faketime "$when" "$make" PRIVAT.TQ7 \
  "0|09:00|Besprechung am %DWT, dem %DT.|0" "0|-|Blumen für Anna|0" "1|-|Bericht abgeben|1" \
  "6|08:00|Zahnarzt, 4 Werktage voraus|4w" "-2|12:00|Vorgestern|0" "40|12:00|Später|0"
faketime "$when" "$make" LEER.TQ7 "5|12:00|Irgendwann|0"

batch --today PRIVAT
expect 0 "10. 3. 2026, 09:00 Besprechung am Dienstag, dem 10.
10. 3. 2026,       Blumen für Anna
11. 3. 2026,       Bericht abgeben
16. 3. 2026, 08:00 Zahnarzt, 4 Werktage voraus" "" "--today"
batch --today PRIVAT --past --preview 0
# (A one-digit day keeps the date column at 11 characters with a leading blank.)
expect 0 " 8. 3. 2026, 12:00 Vorgestern
10. 3. 2026, 09:00 Besprechung am Dienstag, dem 10.
10. 3. 2026,       Blumen für Anna
11. 3. 2026,       Bericht abgeben
16. 3. 2026, 08:00 Zahnarzt, 4 Werktage voraus" "" "--past"

batch --today LEER
expect 1 "" "" "nothing due"

batch --list PRIVAT --text bericht
expect 0 "11. 3. 2026,       Bericht abgeben" "" "--list --text"
batch --list PRIVAT --from 1.1.2030
expect 1 "" "Keine Termine gefunden!" "--list beyond the last appointment"
batch --list PRIVAT --from 1.4.2026 --to 30.4.2026
expect 0 "19. 4. 2026, 12:00 Später" "" "--list of April"

batch --holidays DEUTSCH 2026
[[ "$code" == 0 ]] || e2e_fail "--holidays: exit code $code"
[[ "$(head -1 <<<"$out")" == "01.01.2026 * Neujahr" ]] || e2e_fail "--holidays: first line $(head -1 <<<"$out")"
grep -qx "03.04.2026 \* Karfreitag" <<<"$out" || e2e_fail "--holidays: no Good Friday"
grep -qx "24.12.2026 - Heiligabend" <<<"$out" || e2e_fail "--holidays: no Christmas Eve as a named day"

batch --info DEUTSCH 24.12.2026
[[ "$code" == 0 && $(wc -l <<<"$out") == 6 ]] || e2e_fail "--info: exit $code, $(wc -l <<<"$out") lines"
[[ "$(head -1 <<<"$out")" == " Donnerstag, 24.12. 2026 (Heiligabend)" ]] || e2e_fail "--info: $(head -1 <<<"$out")"
batch --info DEUTSCH
[[ "$(head -1 <<<"$out")" == " Dienstag, 10. 3. 2026 (kein Feiertag)" ]] || e2e_fail "--info today: $(head -1 <<<"$out")"

batch --version
[[ "$code" == 0 && "$out" == "Molvenda V 5.01"* ]] || e2e_fail "--version: $out"
batch --help
[[ "$code" == 0 && "$out" == *"molvenda --today <Termindatei>"* ]] || e2e_fail "--help: $out"

# Usage errors and files that cannot be opened: exit code 2, the program's texts.
batch --bogus
expect 2 "" "Ungültiger Parameter! (--bogus)
Aufruf: molvenda --help" "unknown option"
batch --today PRIVAT --preview 500
expect 2 "" "Ungültiger Parameter! (--preview 500)
Aufruf: molvenda --help" "absurd preview"
batch --today NIRGENDS
expect 2 "" "Datei NIRGENDS.TQ7: Datei nicht gefunden!" "missing file"
[[ -e NIRGENDS.TQ7 ]] && e2e_fail "a missing file was created"
batch --list PRIVAT --from 30.2.2026
expect 2 "" "Ungültiges Datum!" "impossible date"

head -c 5000 /dev/urandom >KAPUTT.TQ7
cp KAPUTT.TQ7 kaputt.orig
batch --today KAPUTT
[[ "$code" == 2 ]] || e2e_fail "damaged file: exit code $code"
[[ "$err" == *"KAPUTT.TQ7: keine MV4-Termindatei!"* ]] || e2e_fail "damaged file: '$err'"
cmp -s KAPUTT.TQ7 kaputt.orig || e2e_fail "the damaged file was changed"

# Output that cannot be written is no success.
set +e
faketime "$when" "$MOLVENDA_BIN" --today PRIVAT >/dev/full 2>"$E2E_TMP/err"
code=$?
set -e
[[ "$code" == 2 && "$(cat "$E2E_TMP/err")" == "Schreibfehler bei der Ausgabe!" ]] ||
  e2e_fail "output to a full disk: exit code $code, '$(cat "$E2E_TMP/err")'"

# Off a UTF-8 locale the output is code page 437.
LC_ALL=C LANG=C faketime "$when" "$MOLVENDA_BIN" --list PRIVAT --text anna >cp437.out
printf '10. 3. 2026,       Blumen f\x81r Anna\n' | cmp -s - cp437.out || e2e_fail "not code page 437: $(od -c cp437.out)"

# While the program has the file open in a window, the batch mode answers from the
# records as they stand, and leaves the program's files alone.
e2e_start "faketime '$when' '$MOLVENDA_BIN' /hPRIVAT"
e2e_wait_for "Blumen für Anna"
in_use=$(ls)
batch --today PRIVAT
expect 0 "10. 3. 2026, 09:00 Besprechung am Dienstag, dem 10.
10. 3. 2026,       Blumen für Anna
11. 3. 2026,       Bericht abgeben
16. 3. 2026, 08:00 Zahnarzt, 4 Werktage voraus" "" "--today while the program has the file"
batch --list PRIVAT --text bericht
expect 0 "11. 3. 2026,       Bericht abgeben" "" "--list while the program has the file"
[[ "$(ls)" == "$in_use" ]] || e2e_fail "files changed beside the program: $(ls)"
e2e_keys M-x
e2e_wait_exit 10 >/dev/null
e2e_next_server

# A file left alone for a moment gets a table of the appointments announced ahead in
# ~/.cache/molvenda; what --today lists through it stays the same, and a file changed
# since is never listed from its old table.
faketime "$when" "$make" TABELLE.TQ7 "0|09:00|Heute|0" "3|12:00|In drei Tagen|3" "2|12:00|Ohne Voranzeige|0" \
  "30|08:00|Weit weg|0"
table_today="10. 3. 2026, 09:00 Heute
13. 3. 2026, 12:00 In drei Tagen"
batch --today TABELLE
expect 0 "$table_today" "" "--today of a file just made"
compgen -G "$HOME/.cache/molvenda/preview-*" >/dev/null && e2e_fail "a table of a file changed a moment ago"
sleep 2.2
batch --today TABELLE
expect 0 "$table_today" "" "--today making the table"
compgen -G "$HOME/.cache/molvenda/preview-*" >/dev/null || e2e_fail "no table in $HOME/.cache/molvenda"
changed_at=$(stat -c %z TABELLE.TQ7 TABELLE.TDX)
batch --today TABELLE
expect 0 "$table_today" "" "--today through the table"
# Reading left both files alone (the index was trusted, even on the shifted clock).
[[ "$(stat -c %z TABELLE.TQ7 TABELLE.TDX)" == "$changed_at" ]] || e2e_fail "reading changed the file"
faketime "$when" "$make" TABELLE.TQ7 "0|09:00|Neu heute|0" "5|12:00|Neu in fünf Tagen|5"
changed_today="10. 3. 2026, 09:00 Neu heute
15. 3. 2026, 12:00 Neu in fünf Tagen"
batch --today TABELLE
expect 0 "$changed_today" "" "--today of the changed file"
sleep 2.2
batch --today TABELLE
expect 0 "$changed_today" "" "--today of the changed file through its new table"

# A password-protected file: without a terminal it cannot be opened, and nothing waits.
(faketime "$when" "$make_secret" GEHEIM.TQ7 30 1 sesam >/dev/null)
start=$SECONDS
batch --today GEHEIM
expect 2 "" "Passwort eingeben: kein Terminal!" "password without a terminal"
((SECONDS - start < 5)) || e2e_fail "waited for a password without a terminal"
# Not even when standard input is a terminal-less pipe that stays open.
set +e
exec 3< <(sleep 20)
holder=$!
timeout 5 faketime "$when" setsid -w "$MOLVENDA_BIN" --today GEHEIM <&3 >/dev/null 2>&1
code=$?
exec 3<&-
kill "$holder" 2>/dev/null
set -e
[[ "$code" == 2 ]] || e2e_fail "password with an open pipe: exit code $code"

# On a terminal the password is asked for without echo.
e2e_start "faketime '$when' '$MOLVENDA_BIN' --today GEHEIM >'$E2E_TMP/secret.out' 2>'$E2E_TMP/secret.err'"
e2e_wait_for "Passwort eingeben:"
e2e_keys "sesam" Enter
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "with the password: exit code $code ($(cat "$E2E_TMP/secret.err"))"
e2e_screen | grep -qF "sesam" && e2e_fail "the password was echoed"
[[ $(wc -l <"$E2E_TMP/secret.out") -ge 1 ]] || e2e_fail "nothing listed with the password"
grep -q "isig" "$E2E_TMP/stty_after" || e2e_fail "terminal not restored"
grep -q " echo " "$E2E_TMP/stty_after" || e2e_fail "echo not restored: $(cat "$E2E_TMP/stty_after")"

# Ctrl+C at the prompt ends the program as interrupted, the echo back on. (The
# shell of the pane traps Ctrl+C, so that it lives on to look at the terminal.)
e2e_next_server
e2e_start "trap : INT; faketime '$when' '$MOLVENDA_BIN' --today GEHEIM"
e2e_wait_for "Passwort eingeben:"
e2e_keys "ses" C-c
code=$(e2e_wait_exit 10)
[[ "$code" != 0 ]] || e2e_fail "Ctrl+C at the password prompt: exit code 0"
grep -q " echo " "$E2E_TMP/stty_after" || e2e_fail "echo off after Ctrl+C: $(cat "$E2E_TMP/stty_after")"

# libical (with ICU behind it) is loaded for an iCalendar file only, cairo and
# fontconfig (with X11 and freetype) for drawing pages only, not at every start.
loaded() {  # loaded LIBRARY ARGS...: how often the dynamic loader names the library
  local library=$1
  shift
  LD_DEBUG=files "$MOLVENDA_BIN" "$@" 2>&1 >/dev/null | grep -c "file=$library" || true
}
for library in libical libcairo libfontconfig; do
  [[ $(loaded $library --today PRIVAT) == 0 ]] || e2e_fail "$library loaded for --today"
done
faketime "$when" "$MOLVENDA_BIN" --export PRIVAT AUSGABE.ICS >/dev/null || e2e_fail "no .ics export"
[[ $(loaded libical --import LEER AUSGABE.ICS) != 0 ]] || e2e_fail "libical not loaded for an .ics import"
printf '\033@Seite eins\r\n\f\033@' >DRUCK.PRN  # ESC/P data: the driver's init and reset codes around a page
[[ $(loaded libcairo --render DRUCK.PRN --out DRUCK.PDF) != 0 ]] || e2e_fail "cairo not loaded to draw a page"
[[ $(head -c 5 DRUCK.PDF) == "%PDF-" ]] || e2e_fail "no PDF drawn"
batch --list LEER
grep -q "Zahnarzt, 4 Werktage voraus" <<<"$out" || e2e_fail "the .ics import brought nothing: $out"
e2e_finish
