#!/bin/bash
# The print commands of the real binary from a shell without a terminal, on a fixed
# date (Tuesday, 5 January 2027): the year calendar as text on standard output (UTF-8
# on a UTF-8 locale, code page 437 on another and in a file), as a one-page PDF, to
# LPT1 mapped to pdf: with the file named on standard error; the daily overview and
# the list of an appointment file; a year the calendar does not cover.
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
when='2027-01-05 14:30:12'
[[ -x "$make" ]] || e2e_fail "no $make"
cd "$E2E_TMP"
export HOME="$E2E_TMP/home"
mkdir -p "$HOME" aus
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG

# run ARGS...: the binary without a terminal; sets code, and out.txt and err.txt.
run() {
  set +e
  faketime "$when" setsid -w "$MOLVENDA_BIN" "$@" </dev/null >out.txt 2>err.txt
  code=$?
  set -e
}
expect_code() { [[ "$code" == "$1" ]] || e2e_fail "$2: exit code $code, expected $1 ($(cat err.txt))"; }

run --print-year DEUTSCH 2027 --driver TEXT.Q7P --out -
expect_code 0 "the year calendar as text"
[[ ! -s err.txt ]] || e2e_fail "it said: $(cat err.txt)"
for month in Januar Februar März April Mai Juni Juli August September Oktober November Dezember; do
  grep -q " $month " out.txt || e2e_fail "no $month in the text"
done
[[ $(grep -c "^     Woche: ║" out.txt) == 4 ]] || e2e_fail "not four lines of week numbers"
grep -qF "Woche: ║ 53  1  2  3  4" out.txt || e2e_fail "the first week numbers are wrong"
grep -qF "25. 12.: 1. Weihnachtstag" out.txt || e2e_fail "no holiday list"
grep -q $'\r' out.txt && e2e_fail "carriage returns in the text"
cp out.txt utf8.txt

# Code page 437 in a file and on a locale without UTF-8, byte for byte the same.
run --print-year DEUTSCH 2027 --driver TEXT --out jahr.txt
expect_code 0 "into a file"
LC_ALL=C run --print-year DEUTSCH 2027 --driver TEXT --out -
expect_code 0 "in the C locale"
cmp -s out.txt jahr.txt || e2e_fail "the C locale's output is not the file's"
grep -q $'M\x84rz' jahr.txt || e2e_fail "no März in code page 437"
[[ "$(iconv -f CP437 -t UTF-8 jahr.txt | tr -d '\r' | sed 's/ *$//')" == "$(sed 's/ *$//' utf8.txt)" ]] ||
  e2e_fail "the file converted is not the UTF-8 text"

run --print-year DEUTSCH 2027 --out year.pdf
expect_code 0 "the PDF"
[[ ! -s out.txt && ! -s err.txt ]] || e2e_fail "the PDF: it said $(cat out.txt err.txt)"
pages=$(pdfinfo year.pdf | sed -n 's/^Pages: *//p')
[[ "$pages" == 1 ]] || e2e_fail "year.pdf has '$pages' pages, expected 1"
grep -q "Dezember" <<<"$(pdftotext -layout year.pdf -)" || e2e_fail "year.pdf lacks the text"

MV4_LPT1="pdf:$E2E_TMP/aus" run --print-year DEUTSCH 2028
expect_code 0 "to LPT1"
# The fake clock runs on from 14:30:12, so on a slow machine the name's second may be later.
shopt -s nullglob
made=("$E2E_TMP"/aus/ausdruck-2027-01-05-1430[1-5][0-9].pdf)
shopt -u nullglob
[[ ${#made[@]} == 1 ]] || e2e_fail "to LPT1: not one PDF named by the date: $(ls "$E2E_TMP/aus")"
made=${made[0]}
[[ "$(cat err.txt)" == "Der Ausdruck steht in der Datei
$made" ]] || e2e_fail "to LPT1 it said: $(cat err.txt)"
pdfinfo "$made" >/dev/null || e2e_fail "$made is no PDF"

# The daily overview and the list of an appointment file.
faketime "$when" "$make" PRIVAT.TQ7 "-1|11:00|Neujahrsempfang|0" "0|09:00|Besprechung mit Anna|0" \
  "1|14:30|Zahnarzt|0" "2|-|Bericht abgeben|0"
run --print-days PRIVAT --from 5.1.2027 --to 6.1.2027 --driver TEXT --out -
expect_code 0 "--print-days"
grep -qF "09:00 Besprechung mit Anna" out.txt || e2e_fail "--print-days: no appointment with its time"
grep -qF "14:30 Zahnarzt" out.txt || e2e_fail "--print-days: no 6 January"
grep -q "Neujahrsempfang" out.txt && e2e_fail "--print-days: a day before the period"
grep -q "Bericht" out.txt && e2e_fail "--print-days: a day after the period"
run --print-list PRIVAT --text zahn --out liste.pdf
expect_code 0 "--print-list"
text=$(pdftotext liste.pdf -)
grep -q "Zahnarzt" <<<"$text" || e2e_fail "--print-list: the PDF lacks the appointment"
grep -q "Anna" <<<"$text" && e2e_fail "--print-list: an appointment not searched for"

# A year the calendar does not cover.
run --print-year DEUTSCH 3000 --out jahr3000.pdf
expect_code 2 "year 3000"
grep -qF "Ungültiger Parameter! (3000)" err.txt || e2e_fail "year 3000: said $(cat err.txt)"
[[ ! -e jahr3000.pdf ]] || e2e_fail "year 3000: a file was written"
e2e_finish
