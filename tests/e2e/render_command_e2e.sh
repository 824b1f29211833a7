#!/bin/bash
# molvenda --render from a shell without a terminal: a print file of the built-in
# driver becomes a PDF file that pdfinfo reads; a stream it cannot draw, a place it
# cannot write and a system without a usable font give their message on standard
# error, exit code 2 and no PDF file (an older one of that name stays as it was).
source "$MOLVENDA_E2E_LIB"

cd "$E2E_TMP"
render() { setsid "$MOLVENDA_BIN" --render "$@" </dev/null >out.txt 2>err.txt; }

# ESC @, Pica, NLQ, 72 lines; a framed line with bold and underlined text; a second
# page after the form feed; form feed and ESC @ at the end.
{
  printf '\033@\033P\033x\001\033C\110\r     '
  printf '\033E\033W\001Jahr 2027\033W\000\033F\r\n     '
  printf '\311\315\315\315\315\315\321\315\315\315\315\315\273\r\n     '
  printf '\272 \033-\001Jan\033-\000 \263 Feb \272\r\n     '
  printf '\310\315\315\315\315\315\317\010\313\315\315\315\315\315\274\r\n     '
  printf '\014     Seite 2\r\n     \014\033@'
} >jahr.prn

render jahr.prn --out jahr.pdf || e2e_fail "exit code $?, expected 0: $(cat err.txt)"
[[ ! -s out.txt && ! -s err.txt ]] || e2e_fail "it said something: $(cat out.txt err.txt)"
pages=$(pdfinfo jahr.pdf | sed -n 's/^Pages: *//p')
[[ "$pages" == 2 ]] || e2e_fail "jahr.pdf has '$pages' pages, expected 2"
pdftotext jahr.pdf - | grep -q "Jahr 2027" || e2e_fail "the text is not in the PDF"

# The stream cut off, random bytes, another driver's stream: refused.
head -c 60 jahr.prn >kurz.prn
head -c 5000 /dev/urandom >zufall.prn
echo "kein PDF" >alt.pdf
for case in "kurz.prn:unvollständig" "zufall.prn:anderen Druckertreiber" \
            "jahr.prn --driver PROPRINT:anderen Druckertreiber"; do
  args=${case%%:*} saying=${case#*:}
  # shellcheck disable=SC2086
  render $args --out alt.pdf && e2e_fail "$args: exit code 0"
  [[ $? == 2 ]] || e2e_fail "$args: exit code not 2"
  grep -qF "$saying" err.txt || e2e_fail "$args: said '$(cat err.txt)', not '$saying'"
  [[ "$(cat alt.pdf)" == "kein PDF" ]] || e2e_fail "$args: alt.pdf was changed"
done

# A place that cannot be written.
echo datei >datei
render jahr.prn --out datei/jahr.pdf && e2e_fail "an output below a file: exit code 0"
grep -qF "kann keine Datei angelegt werden: Pfad nicht gefunden!" err.txt || e2e_fail "said '$(cat err.txt)'"
if [[ $(id -u) != 0 ]]; then
  mkdir nurlesen && chmod 555 nurlesen
  render jahr.prn --out nurlesen/jahr.pdf && e2e_fail "a read-only directory: exit code 0"
  grep -qF "verweigert" err.txt || e2e_fail "said '$(cat err.txt)'"
fi

# No usable font: fontconfig with no font directory at all.
cat >fonts.conf <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$E2E_TMP/fontcache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE="$E2E_TMP/fonts.conf" render jahr.prn --out ohne.pdf && e2e_fail "no font: exit code 0"
grep -qF "Keine passende Schrift gefunden" err.txt || e2e_fail "no font: said '$(cat err.txt)'"
[[ ! -e ohne.pdf ]] || e2e_fail "no font: a PDF was left"
ls -a | grep -q '^\.molvenda-pdf' && e2e_fail "a temporary file was left"

e2e_finish
