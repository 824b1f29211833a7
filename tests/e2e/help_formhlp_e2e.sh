#!/bin/bash
# formhlp, the documentation formatter, as a user calls it in the shell:
#  - without a parameter the document goes to standard output: title, contents with
#    page numbers, the pages with their headings, the keyword index; UTF-8 on a
#    UTF-8 locale, code page 437 otherwise;
#  - with a file name it goes into that file (nothing else on standard output);
#  - with "v" it goes to $PAGER (a program with arguments, no shell), else to less,
#    else to standard output;
#  - without MV4.HLP beside it: "Zugriff auf MV4.HLP nicht möglich!", exit code 1.
source "$MOLVENDA_E2E_LIB"

formhlp="$MOLVENDA_PROGRAM_DIR/formhlp"
cd "$E2E_TMP"

out=$("$formhlp") || e2e_fail "formhlp ended with $?"
grep -qxF "Molvenda V5.01 - Dokumentation" <<<"$out" || e2e_fail "no title"
grep -qE '^  Willkommen bei Molvenda \.+   1$' <<<"$out" || e2e_fail "no contents entry for page 1"
grep -qE '^─+ Seite   1 ──$' <<<"$out" || e2e_fail "no page separator"
grep -qxF "Stichwortverzeichnis" <<<"$out" || e2e_fail "no keyword index"
grep -qE '^  Feiertag \.+ [0-9]+(, [0-9]+)+$' <<<"$out" || e2e_fail "Feiertag is not in the index with its pages"
grep -qF "Siehe: " <<<"$out" || e2e_fail "no cross references listed"

# The same as code page 437 when the locale is not UTF-8: one byte a character, no
# line longer than 78.
LC_ALL=C LANG=C "$formhlp" >"$E2E_TMP/cp437.txt"
LC_ALL=C awk 'length($0) > 78 { bad = 1 } END { exit bad }' "$E2E_TMP/cp437.txt" ||
  e2e_fail "a line is longer than 78 characters"
grep -qaF $'Hilfe benutzen' "$E2E_TMP/cp437.txt" || e2e_fail "no text in the code page 437 document"
LC_ALL=C grep -qaP 'f\x81r' "$E2E_TMP/cp437.txt" || e2e_fail "the code page 437 document has no ü as 0x81"

# Into a file.
printed=$("$formhlp" "$E2E_TMP/doku.txt")
[[ -z "$printed" ]] || e2e_fail "formhlp FILE wrote to standard output"
cmp -s "$E2E_TMP/doku.txt" <(printf '%s\n' "$out") || e2e_fail "the file differs from standard output"

# "v": the pager of $PAGER with its arguments, given the text on its input.
cat >"$E2E_TMP/pager" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" >"$PAGER_ARGS"
cat >"$PAGER_COPY"
EOF
chmod +x "$E2E_TMP/pager"
PAGER="\"$E2E_TMP/pager\" -R --zwei" PAGER_ARGS="$E2E_TMP/args" PAGER_COPY="$E2E_TMP/copy" "$formhlp" v </dev/null ||
  e2e_fail "formhlp v with a pager ended with $?"
[[ "$(cat "$E2E_TMP/args")" == $'-R\n--zwei' ]] || e2e_fail "the pager got the arguments $(cat "$E2E_TMP/args")"
cmp -s "$E2E_TMP/copy" "$E2E_TMP/doku.txt" || e2e_fail "the pager did not get the document"

# A pager that does not exist and no less: the document on standard output.
mkdir -p "$E2E_TMP/nothing"
plain=$(PAGER=/nicht/da PATH="$E2E_TMP/nothing" "$formhlp" v </dev/null) || e2e_fail "formhlp v without a pager failed"
[[ "$plain" == "$out" ]] || e2e_fail "without a pager the document is not on standard output"

# Without MV4.HLP beside it.
mkdir -p "$E2E_TMP/leer"
set +e
message=$(MV4DIR="$E2E_TMP/leer" "$formhlp" 2>&1 >/dev/null)
code=$?
set -e
[[ "$code" == 1 ]] || e2e_fail "exit code $code without MV4.HLP, expected 1"
[[ "$message" == "formhlp: Zugriff auf MV4.HLP nicht möglich!" ]] || e2e_fail "message: $message"
set +e
"$formhlp" eins zwei >/dev/null 2>&1
code=$?
set -e
[[ "$code" == 2 ]] || e2e_fail "exit code $code for two parameters, expected 2"
e2e_finish
