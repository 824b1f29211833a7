#!/bin/bash
# Import and export from a list window of the real program in tmux: "~I~mport" takes a
# comma-separated file into the window's file, which shows the new appointments;
# "~E~xport" to a name with another extension asks "Dateiformat:", keeps the name as
# typed and writes the kind chosen.
source "$MOLVENDA_E2E_LIB"

cd "$E2E_TMP"
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG
printf '20240305,"09:00","Zahnarzt"\r\n' >EINS.TXT
printf '20240306,"10:00","Import eins"\r\n20240307,"","Import zwei"\r\n' >ZWEI.TXT
"$MOLVENDA_BIN" --import PRIVAT EINS.TXT >/dev/null || e2e_fail "the file was not made"

e2e_start "HOME='$HOME' '$MOLVENDA_BIN'"
e2e_wait_for "Datei"
sleep 0.5
e2e_keys F3
e2e_wait_for "Termine laden"
sleep 0.3
e2e_keys PRIVAT Enter
e2e_wait_for "Zahnarzt"
e2e_keys M-d
e2e_wait_for "Import"
sleep 0.3
e2e_keys i
e2e_wait_for "Termine laden"
sleep 0.3
e2e_keys ZWEI.TXT Enter
e2e_wait_for "2 Termine eingelesen!"
e2e_keys Enter
sleep 0.3
e2e_wait_for "Import zwei"
screen=$(e2e_screen)
grep -qF " 6. 3. 1996, 10:00 Import eins" <<<"$screen" && e2e_fail "wrong year"
grep -qF " 6. 3. 2024, 10:00 Import eins" <<<"$screen" || e2e_fail "the imported appointment is not listed:
$screen"

e2e_keys M-d
e2e_wait_for "Export"
sleep 0.3
e2e_keys e
e2e_wait_for "Datei exportieren"
sleep 0.3
e2e_keys AUS.LST Enter
e2e_wait_for "Dateiformat:"
e2e_wait_for "Zurück"
sleep 0.3
e2e_keys M-a
e2e_keys M-k
e2e_wait_for "3 Termine exportiert!"
e2e_keys Enter
[[ -f AUS.LST ]] || e2e_fail "no AUS.LST: $(ls)"
expected=$(printf '20240305,"09:00","Zahnarzt"\r\n20240306,"10:00","Import eins"\r\n20240307,"","Import zwei"\r\n')
[[ "$(cat AUS.LST)" == "$expected" ]] || e2e_fail "AUS.LST holds: $(cat -A AUS.LST)"
# The import changed the file: leaving asks whether to save it.
e2e_keys M-x
e2e_wait_for "speichern?"
e2e_keys j
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code"
e2e_finish
