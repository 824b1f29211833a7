#!/bin/bash
# Notes, on a fixed date (Tuesday, 10 March 2026):
#  - Shift+F5 on an appointment opens the note editor; a note typed with umlauts and
#    saved with Alt+K is a code page 437 file with the end byte 26, and it is there
#    again after quitting and starting anew;
#  - with "Editor=" naming a script, the script edits a UTF-8 copy on the normal
#    screen in cooked mode, its appended line reaches the note file (code page 437,
#    end byte), and the program's screen comes back; a script that fails is reported
#    and leaves the note as it was;
#  - packing after a deleted appointment, "Unbenutzte Notiz-Dateien löschen?" with
#    "~J~a", deletes exactly the notes no appointment uses;
#  - "--list --notes" prints each note indented below its appointment.
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
when='2026-03-10 10:00:00'
run() { echo "HOME='$E2E_TMP/home' PATH=/usr/bin:/bin faketime '$when' '$MOLVENDA_BIN' $*"; }
mkdir -p "$E2E_TMP/home"
cp "$MOLVENDA_PROGRAM_DIR/DEUTSCH.CX3" "$E2E_TMP/"
printf 'LadeKalender=DEUTSCH\r\n' >"$E2E_TMP/MV4.CFG"
(cd "$E2E_TMP" && faketime "$when" "$make" PRIVAT.TQ7 \
  "0|09:00|Besprechung|0" "0|10:00|Zahnarzt|0" "0|11:00|Mittagessen|0")
note1="$E2E_TMP/PRIVAT/00000001.NTZ"
note2="$E2E_TMP/PRIVAT/00000002.NTZ"
# quit_saving WHAT: Alt+X, "~J~a" to saving, exit code 0.
quit_saving() {
  e2e_keys M-x
  e2e_wait_for "speichern?"
  e2e_keys j
  local code
  code=$(e2e_wait_exit 10)
  [[ "$code" == 0 ]] || e2e_fail "exit code $code after $1, expected 0"
}
# expect_bytes FILE PRINTF-FORMAT WHAT: the file holds exactly these bytes.
expect_bytes() {
  printf "$2" >"$E2E_TMP/expected"
  cmp -s "$E2E_TMP/expected" "$1" || e2e_fail "$3: $(od -c "$1" 2>&1 | head -5)"
}

# The internal editor: two notes, saved; the file kept on leaving.
e2e_start "$(run /hPRIVAT)"
e2e_wait_for "Besprechung"
e2e_keys S-F5
e2e_wait_for "00000001.NTZ"
e2e_wait_for "Abbruch"
e2e_keys "Grüße aus Köln" Enter "Äpfel"
e2e_wait_for "Äpfel"
e2e_keys M-k
e2e_wait_for "Notiz: 00000001"
e2e_keys Down S-F5
e2e_wait_for "00000002.NTZ"
e2e_keys "Bohrer" M-k
e2e_wait_for "Notiz: 00000002"
expect_bytes "$note1" 'Gr\x81\xe1e aus K\x94ln\r\n\x8epfel\x1a' "note 1 is not code page 437 with its end byte"
expect_bytes "$note2" 'Bohrer\x1a' "note 2"
quit_saving "saving"

# After a new start the note is there again.
e2e_next_server
e2e_start "$(run /hPRIVAT)"
e2e_wait_for "Notiz: 00000001"
e2e_keys S-F5
e2e_wait_for "Grüße aus Köln"
e2e_wait_for "Äpfel"
e2e_keys Escape
e2e_wait_for "Notiz: 00000001"
e2e_keys M-x
e2e_wait_exit 10 >/dev/null

# The external editor: a script that shows itself, notes the terminal's mode and
# what it got, and appends a line.
cat >"$E2E_TMP/anhaengen.sh" <<EOF
#!/bin/sh
stty -a >'$E2E_TMP/stty_in_editor'
cp "\$1" '$E2E_TMP/editor_got'
printf 'EDITOR LÄUFT\n'
sleep 1
printf 'Angehängt: Öl\n' >>"\$1"
EOF
chmod +x "$E2E_TMP/anhaengen.sh"
printf 'LadeKalender=DEUTSCH\r\nEditor=%s\r\n' "$E2E_TMP/anhaengen.sh" >"$E2E_TMP/MV4.CFG"
e2e_next_server
e2e_start "$(run /hPRIVAT)"
e2e_wait_for "Notiz: 00000001"
e2e_keys S-F5
e2e_wait_for "EDITOR LÄUFT"
e2e_screen | grep -qF "Wiedervorlage" && e2e_fail "the program's screen stayed while the editor ran"
e2e_wait_for "Notiz: 00000001"
e2e_wait_for "Besprechung"
grep -qE '(^| )icanon' "$E2E_TMP/stty_in_editor" && grep -qE '(^| )echo( |$)' "$E2E_TMP/stty_in_editor" ||
  e2e_fail "the editor did not get a terminal in cooked mode: $(cat "$E2E_TMP/stty_in_editor")"
printf 'Grüße aus Köln\nÄpfel\n' | cmp -s - "$E2E_TMP/editor_got" ||
  e2e_fail "the editor did not get the note as UTF-8 lines: $(od -c "$E2E_TMP/editor_got" | head -3)"
expect_bytes "$note1" 'Gr\x81\xe1e aus K\x94ln\r\n\x8epfel\r\nAngeh\x84ngt: \x99l\x1a' \
  "the appended line did not reach the note in code page 437"
ls "$E2E_TMP/PRIVAT" | grep -qvE '^0000000[12]\.NTZ$' && e2e_fail "the editor's copy was left: $(ls "$E2E_TMP/PRIVAT")"

# An editor that fails: the message, the note unchanged, the program's screen back.
printf '#!/bin/sh\nprintf kaputt >>"$1"\nexit 4\n' >"$E2E_TMP/anhaengen.sh"
e2e_keys S-F5
e2e_wait_for "Der Editor meldet den Fehler 4!"
e2e_wait_for "Die Notiz bleibt unverändert."
e2e_keys Enter
e2e_wait_for "Notiz: 00000001"
expect_bytes "$note1" 'Gr\x81\xe1e aus K\x94ln\r\n\x8epfel\r\nAngeh\x84ngt: \x99l\x1a' "a failing editor changed the note"

# Packing: the appointment with note 2 goes, beside it an orphan and another file's note.
printf 'verwaist\x1a' >"$E2E_TMP/PRIVAT/00000009.NTZ"
mkdir -p "$E2E_TMP/ANDERE"
printf 'fremd\x1a' >"$E2E_TMP/ANDERE/00000009.NTZ"
e2e_keys Down
e2e_wait_for "Notiz: 00000002"
e2e_keys DC
e2e_wait_for "Notiz: keine"
e2e_keys M-d p
e2e_wait_for "Unbenutzte Notiz-Dateien löschen?"
e2e_keys j
# The list shows "Mittagessen" before packing too: the notes directory tells when it is done.
for ((i = 0; i < 200; i++)); do
  left=$(cd "$E2E_TMP/PRIVAT" && ls | tr '\n' ' ')
  [[ "$left" == "00000001.NTZ " ]] && break
  sleep 0.05
done
e2e_wait_for "Mittagessen"
[[ "$left" == "00000001.NTZ " ]] || e2e_fail "packing left the notes '$left', expected only 00000001.NTZ"
[[ -f "$E2E_TMP/ANDERE/00000009.NTZ" ]] || e2e_fail "packing deleted another file's note"
quit_saving "packing"

# The shell lists the notes below their appointments.
out=$(cd "$E2E_TMP" && HOME="$E2E_TMP/home" faketime "$when" "$MOLVENDA_BIN" --list PRIVAT --notes)
expected=$(printf '10. 3. 2026, 09:00 Besprechung\n        Grüße aus Köln\n        Äpfel\n        Angehängt: Öl\n10. 3. 2026, 11:00 Mittagessen')
[[ "$out" == "$expected" ]] || e2e_fail "--list --notes printed: $out"
e2e_next_server
e2e_finish
