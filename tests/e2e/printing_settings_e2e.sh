#!/bin/bash
# The print menu in the real program: the port becomes a file through "Datei", the
# settings are saved as a printer definition (285 bytes, the port name in it), and
# the next start loads it with /d and the shipped text driver with /t; a damaged
# definition gives its message. Nothing is printed, so no print file appears.
source "$MOLVENDA_E2E_LIB"

mkdir -p "$E2E_TMP/home"
env="HOME='$E2E_TMP/home' XDG_DATA_HOME='$E2E_TMP/data' MV4_LPT1="
e2e_start "$env '$MOLVENDA_BIN'"
e2e_wait_for "Alt-X Exit"
e2e_keys F10 r a
e2e_wait_for "Druckeranschluß"
e2e_keys Up Enter
e2e_wait_for "Dateiname angeben:"
e2e_keys liste Enter
sleep 0.3
e2e_keys F10 r s
e2e_wait_for "Druckerdefinition speichern"
e2e_keys buero Enter
e2e_wait_for "gespeichert!"
e2e_keys Enter
sleep 0.2
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"

def=$(ls "$E2E_TMP" | grep -i '^buero.pdf$' || true)
[[ -n "$def" ]] || e2e_fail "no BUERO.PDF written"
size=$(stat -c %s "$E2E_TMP/$def")
[[ "$size" == 285 ]] || e2e_fail "BUERO.PDF has $size bytes, expected 285"
port=$(dd if="$E2E_TMP/$def" bs=1 skip=36 count=9 2>/dev/null)
[[ "$port" == "LISTE.PRN" ]] || e2e_fail "port in the definition: '$port'"
[[ ! -e "$E2E_TMP/LISTE.PRN" && ! -e "$E2E_TMP/data" ]] || e2e_fail "a print file was made before printing"

# The next start: the definition and the text driver; the port dialog shows the file.
e2e_next_server
e2e_start "$env '$MOLVENDA_BIN' /dbuero /ttext"
e2e_wait_for "Alt-X Exit"
e2e_keys F10 r a
e2e_wait_for "(LISTE.PRN)"
e2e_keys Escape
e2e_keys M-x
e2e_wait_exit 10 >/dev/null

# A damaged definition: its message, and the program runs on.
head -c 100 "$E2E_TMP/$def" >"$E2E_TMP/KAPUTT.PDF"
e2e_next_server
e2e_start "$env '$MOLVENDA_BIN' /dkaputt"
e2e_wait_for "Ungültige Definitionsdatei!"
e2e_keys Enter
e2e_wait_for "Alt-X Exit"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
e2e_finish
