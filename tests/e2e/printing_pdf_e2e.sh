#!/bin/bash
# A print job from the menus of the real program with LPT1 mapped to "pdf:": the year
# calendar of the German calendar with the built-in ESC/P driver becomes a new PDF
# file in that directory, named by the date and time and named in the message at the
# end of the job; pdfinfo reads it and its text has the months and the holidays. A
# second job makes a second file. Unmapped, LPT1 keeps LPT1.PRN in the user's data
# directory and draws the PDF beside it.
source "$MOLVENDA_E2E_LIB"

when="2027-01-05 14:30:12"
mkdir -p "$E2E_TMP/home" "$E2E_TMP/aus"

print_year() {
  e2e_keys F10 r j d
  e2e_wait_for "Jahr eingeben:"
  e2e_keys "$1" Enter
  e2e_wait_for "Der Ausdruck steht in der Datei" 20
}

e2e_start "HOME='$E2E_TMP/home' MV4_LPT1='pdf:$E2E_TMP/aus' faketime '$when' '$MOLVENDA_BIN' /kDEUTSCH"
e2e_wait_for "Alt-X Exit"
print_year 2027
# The message names the new file (its path may be broken over two lines of the box).
made=$(ls "$E2E_TMP/aus")
[[ "$made" == ausdruck-2027-01-05-1430*.pdf ]] || e2e_fail "file named '$made'"
e2e_wait_for "${made: -14}"
e2e_keys Enter
sleep 0.2
print_year 2028
e2e_keys Enter
sleep 0.2
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"

mapfile -t made < <(ls "$E2E_TMP/aus")
[[ ${#made[@]} == 2 ]] || e2e_fail "expected two PDF files, found: ${made[*]}"
for pdf in "${made[@]}"; do
  [[ "$pdf" == ausdruck-2027-01-05-1430*.pdf ]] || e2e_fail "file named '$pdf'"
  pages=$(pdfinfo "$E2E_TMP/aus/$pdf" | sed -n 's/^Pages: *//p')
  [[ "$pages" == 1 ]] || e2e_fail "$pdf has '$pages' pages, expected 1"
done
text=$(pdftotext -layout "$E2E_TMP/aus/${made[0]}" -)
for part in Januar Dezember Woche "Neujahr" "1. Weihnachtstag"; do
  grep -qF -- "$part" <<<"$text" || e2e_fail "the PDF lacks '$part'"
done

# Unmapped: the print file and the PDF beside it, in the user's data directory.
e2e_next_server
e2e_start "HOME='$E2E_TMP/home' MV4_LPT1= faketime '$when' '$MOLVENDA_BIN' /kDEUTSCH"
e2e_wait_for "Alt-X Exit"
print_year 2027
e2e_keys Enter
sleep 0.2
e2e_keys M-x
e2e_wait_exit 10 >/dev/null
data="$XDG_DATA_HOME/molvenda"
[[ -s "$data/LPT1.PRN" ]] || e2e_fail "no LPT1.PRN in $data"
pdf=$(ls "$data" | grep '^ausdruck-.*\.pdf$' || true)
[[ -n "$pdf" ]] || e2e_fail "no PDF beside LPT1.PRN: $(ls "$data")"
pdfinfo "$data/$pdf" >/dev/null || e2e_fail "$pdf is no PDF"
# The print file itself draws the same with --render.
"$MOLVENDA_BIN" --render "$data/LPT1.PRN" --out "$E2E_TMP/wieder.pdf" </dev/null ||
  e2e_fail "--render of LPT1.PRN failed"
e2e_finish
