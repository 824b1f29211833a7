#!/bin/bash
# The Debian package as a user meets it, on this machine (needs root and dpkg; skipped
# with a message otherwise):
#  - scripts/package.sh builds molvenda_VERSION_ARCH.deb: the programs, the shipped
#    files, the manual page, the completion, copyright and changelog; dependencies
#    from dpkg-shlibdeps; lintian reports no error;
#  - installed with dpkg -i and run from a fresh HOME: --version, --holidays DEUTSCH
#    2027, the first start in tmux answered "j", an appointment and a changed calendar
#    saved (the calendar as the user's copy), "molvenda" alone showing today's list,
#    the completion loaded by bash-completion for an interactive bash;
#  - running it changed nothing under /usr (its file list and dpkg --verify), and a
#    build-tree program never reads the installed files;
#  - /usr/share/molvenda missing: the message on the screen and on standard error,
#    exit code 2 for the shell command;
#  - dpkg -P leaves /usr exactly as it was before the installation.
# A package or a moved directory left behind by a run that was stopped is cleared
# first and at the end, so it cannot break this run or any other test.
set -euo pipefail
if [[ $(id -u) != 0 ]]; then
  echo "SKIP: the package test installs into the system and needs root"
  exit 77
fi
for tool in dpkg dpkg-deb dpkg-query dpkg-shlibdeps cpack tmux; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not there (scripts/bootstrap.sh installs it)"
    exit 77
  fi
done
source "$MOLVENDA_E2E_LIB"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME MV4DIR
share=/usr/share/molvenda
moved=/usr/share/molvenda.moved-by-package-test
extra=$share/NURPAKET.CX3

clear_system() {
  if [[ -d $moved ]]; then
    rm -rf "$share"
    mv "$moved" "$share"
  fi
  rm -f "$extra"
  if dpkg-query -W molvenda >/dev/null 2>&1; then dpkg -P molvenda >/dev/null; fi
}
trap 'clear_system; e2e_cleanup' EXIT
expect_exit() {
  local code
  code=$(e2e_wait_exit 10)
  [[ "$code" == "$1" ]] || e2e_fail "exit code $code after $2, expected $1"
}

# The package, with this build's compiler and launcher.
pkgdir="$MOLVENDA_BUILD_DIR/debian-package"
if [[ -n ${MOLVENDA_LAUNCHER:-} ]]; then export CMAKE_CXX_COMPILER_LAUNCHER=$MOLVENDA_LAUNCHER; fi
export CXX=$MOLVENDA_CXX
MOLVENDA_JOBS=4 bash "$MOLVENDA_SOURCE_DIR/scripts/package.sh" "$pkgdir" >"$E2E_TMP/build.log" 2>&1 ||
  e2e_fail "scripts/package.sh failed: $(tail -30 "$E2E_TMP/build.log")"
deb=$(tail -1 "$E2E_TMP/build.log")
[[ "$(basename "$deb")" == "molvenda_${MOLVENDA_VERSION}_$(dpkg --print-architecture).deb" ]] ||
  e2e_fail "package named $deb"
[[ "$(dpkg-deb -f "$deb" Package Version)" == "Package: molvenda
Version: $MOLVENDA_VERSION" ]] || e2e_fail "control: $(dpkg-deb -f "$deb")"
[[ "$(dpkg-deb -f "$deb" Depends)" == *"libc6 (>="* ]] || e2e_fail "dependencies not computed: $(dpkg-deb -f "$deb" Depends)"
# The libraries loaded on first use are no link dependency; the package names them.
for lib in libical3 libcairo2 libfontconfig1; do
  [[ "$(dpkg-deb -f "$deb" Depends)" == *"$lib"* ]] || e2e_fail "$lib missing from: $(dpkg-deb -f "$deb" Depends)"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$E2E_TMP/contents"
expected=(./usr/bin/molvenda ./usr/bin/formhlp ./usr/share/molvenda/DEUTSCH.CX3
  ./usr/share/molvenda/ENGLAND.CX3 ./usr/share/molvenda/MV4.HLQ ./usr/share/molvenda/MV4.HLP
  ./usr/share/molvenda/ESCP.Q7P ./usr/share/molvenda/demo/DEMO.TQ7 ./usr/share/molvenda/demo/MV4.CFG
  ./usr/share/man/man1/molvenda.1.gz ./usr/share/man/man1/formhlp.1.gz
  ./usr/share/bash-completion/completions/molvenda ./usr/share/doc/molvenda/copyright
  ./usr/share/doc/molvenda/changelog.gz ./usr/lib/systemd/user/molvenda-remind.service)
for f in "${expected[@]}"; do
  grep -qxF -- "$f" "$E2E_TMP/contents" || e2e_fail "$f is not in the package"
done
grep -q '^./usr/share/molvenda/MV4.CFG$' "$E2E_TMP/contents" &&
  e2e_fail "an MV4.CFG in the program directory would be every user's configuration"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$E2E_TMP/lintian" 2>&1 || e2e_fail "lintian: $(cat "$E2E_TMP/lintian")"
else
  echo "NOTE: lintian is not there; the package was not checked by it"
fi

# Installed into a system that has no Molvenda.
clear_system
find /usr -xdev | sort >"$E2E_TMP/before"
dpkg -i "$deb" >"$E2E_TMP/dpkg.log" 2>&1 || e2e_fail "dpkg -i: $(cat "$E2E_TMP/dpkg.log")"
dpkg -L molvenda | sort -u >"$E2E_TMP/installed"
[[ "$(command -v molvenda)" == /usr/bin/molvenda ]] || e2e_fail "molvenda is not /usr/bin/molvenda"
# The reminder watcher's user service runs the installed program.
unit=/usr/lib/systemd/user/molvenda-remind.service
grep -qxF 'ExecStart=/usr/bin/molvenda --remind $FILES $OPTIONS' "$unit" || e2e_fail "the user service: $(grep Exec "$unit")"
systemd-analyze verify --man=no "$unit" >"$E2E_TMP/verify" 2>&1 || e2e_fail "systemd-analyze verify: $(cat "$E2E_TMP/verify")"
home="$E2E_TMP/home"
mkdir -p "$home"
cd "$home"
out=$(HOME="$home" molvenda --version) || e2e_fail "--version failed"
[[ "$out" == "Molvenda V $MOLVENDA_VERSION"* ]] || e2e_fail "--version: $out"
out=$(HOME="$home" molvenda --holidays DEUTSCH 2027) || e2e_fail "--holidays failed: $out"
[[ "$(head -1 <<<"$out")" == "01.01.2027 * Neujahr" ]] || e2e_fail "--holidays: $out"
grep -qxF "26.03.2027 * Karfreitag" <<<"$out" || e2e_fail "--holidays has no Good Friday: $out"
# The installed program finds the libraries it loads on first use: a printer stream
# drawn into a PDF, and an iCalendar file imported.
printf '\033@Paket\r\n\014\033@' >"$home/job.prn"
HOME="$home" molvenda --render "$home/job.prn" --driver ESCP.Q7P --out "$home/job.pdf" 2>"$E2E_TMP/render.err" ||
  e2e_fail "--render: $(cat "$E2E_TMP/render.err")"
[[ "$(head -c 5 "$home/job.pdf")" == "%PDF-" ]] || e2e_fail "no PDF drawn"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//DE\r\nBEGIN:VEVENT\r\nUID:1@t\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:Paket\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$home/in.ics"
out=$(HOME="$home" molvenda --import "$home/ICAL.TQ7" "$home/in.ics" 2>&1) || e2e_fail "--import of an .ics: $out"
out=$(HOME="$home" molvenda --list "$home/ICAL.TQ7" 2>&1) || e2e_fail "--list after the import: $out"
[[ "$out" == *"Paket"* ]] || e2e_fail "the imported event is not listed: $out"
rm -f "$home/job.prn" "$home/job.pdf" "$home/in.ics" "$home"/ICAL.*
out=$(HOME="$home" LANG=C.UTF-8 formhlp) || e2e_fail "formhlp failed: $out"
grep -qF "Willkommen bei Molvenda" <<<"$out" || e2e_fail "formhlp did not read the installed help: $(head -5 <<<"$out")"
if command -v man >/dev/null; then
  for page in molvenda formhlp; do
    out=$(MANPAGER=cat MANWIDTH=80 LANG=C.UTF-8 man "$page" 2>&1) || e2e_fail "man $page: $out"
    grep -q "ÜBERSICHT" <<<"$out" || e2e_fail "man $page: $(head -5 <<<"$out")"
  done
fi

# The first start: "j", an appointment, the calendar changed and saved.
run="cd '$home' && HOME='$home' PATH=/usr/bin:/bin molvenda"
e2e_start "$run"
e2e_wait_for "Willkommen bei Molvenda!"
e2e_keys j
e2e_wait_for "MOLVENDA\\PRIVAT.TQ7"
e2e_keys IC
e2e_wait_for "Termin eingeben"
e2e_keys "Paket installiert" Tab Tab "16:45" Enter
e2e_wait_for "16:45 Paket installiert"
e2e_keys S-F2
e2e_wait_for "Kalendarium"
e2e_keys j
e2e_keys M-x
e2e_wait_for "speichern?"
e2e_keys j
expect_exit 0 "the first start"
for f in .config/molvenda/MV4.CFG .local/share/molvenda/PRIVAT.TQ7 .local/share/molvenda/PRIVAT.TDX \
  .local/share/molvenda/DEUTSCH.CX3; do
  [[ -f "$home/$f" ]] || e2e_fail "no $f: $(cd "$home" && find . -type f)"
done
e2e_next_server
e2e_start "$run"
e2e_wait_for "16:45 Paket installiert"
e2e_keys M-x
expect_exit 0 "the second start"

# The completion, as bash-completion loads it on the first TAB.
mkdir -p "$E2E_TMP/two"
touch "$E2E_TMP/two/EINS.TQ7" "$E2E_TMP/two/zwei.tq7"
printf 'PS1="$ "\nsource /usr/share/bash-completion/bash_completion\n' >"$E2E_TMP/bashrc"
e2e_next_server
e2e_start "cd '$E2E_TMP/two' && env -i HOME='$home' TERM=screen LANG=C.UTF-8 PATH=/usr/bin:/bin bash --noprofile --rcfile '$E2E_TMP/bashrc' -i"
e2e_wait_for '$'
e2e_keys "molvenda --ho" Tab
e2e_wait_for '$ molvenda --holidays'
e2e_keys "DEU" Tab
e2e_wait_for '$ molvenda --holidays DEUTSCH.CX3'
e2e_keys C-u "molvenda /h" Tab Tab
e2e_wait_for "/hzwei.tq7"
e2e_screen | grep -qF "/hEINS.TQ7" || e2e_fail "the other .TQ7 file is not offered"
e2e_keys C-u "exit" Enter
e2e_wait_exit 10 >/dev/null

# Nothing under /usr was made, removed or changed by running it.
find /usr -xdev | sort >"$E2E_TMP/after"
changed=$(comm -3 <(sort -u "$E2E_TMP/before" "$E2E_TMP/installed") "$E2E_TMP/after")
[[ -z "$changed" ]] || e2e_fail "running it changed /usr: $changed"
verify=$(dpkg --verify molvenda 2>&1) || e2e_fail "dpkg --verify: $verify"
[[ -z "$verify" ]] || e2e_fail "installed files changed: $verify"

# A program of the build tree reads its own program directory, never the installed
# one: a calendar that only the installation has is not found by it.
cp "$share/DEUTSCH.CX3" "$extra"
HOME="$home" molvenda --holidays NURPAKET 2027 >/dev/null || e2e_fail "the installed program misses $extra"
code=0
(cd "$E2E_TMP" && HOME="$home" PATH=/usr/bin:/bin "$MOLVENDA_BUILD_DIR/program/molvenda" --holidays NURPAKET 2027) \
  >/dev/null 2>&1 || code=$?
[[ "$code" == 2 ]] || e2e_fail "the build tree's program read the installed files (exit code $code)"
rm -f "$extra"

# /usr/share/molvenda gone: said, and the shell command ends with 2 (for a calendar
# the user has no copy of).
mv "$share" "$moved"
code=0
HOME="$home" molvenda --holidays ENGLAND 2027 >/dev/null 2>"$E2E_TMP/err" || code=$?
[[ "$code" == 2 ]] || e2e_fail "--holidays without $share ended with $code, expected 2"
[[ "$(head -3 "$E2E_TMP/err")" == "Programmverzeichnis fehlt:
$share
Bitte Molvenda neu installieren!" ]] || e2e_fail "stderr without $share: $(cat "$E2E_TMP/err")"
e2e_next_server
e2e_start "$run"
e2e_wait_for "Programmverzeichnis fehlt:"
e2e_wait_for "$share"
e2e_keys Enter
e2e_wait_for "Alt-X Exit"
e2e_keys M-x
expect_exit 0 "the start without $share"
mv "$moved" "$share"

# Removed: /usr as before.
dpkg -P molvenda >"$E2E_TMP/dpkg.log" 2>&1 || e2e_fail "dpkg -P: $(cat "$E2E_TMP/dpkg.log")"
dpkg-query -W molvenda >/dev/null 2>&1 && e2e_fail "dpkg still knows molvenda"
find /usr -xdev | sort >"$E2E_TMP/removed"
left=$(comm -3 "$E2E_TMP/before" "$E2E_TMP/removed")
[[ -z "$left" ]] || e2e_fail "left behind or gone after dpkg -P: $left"
e2e_finish
