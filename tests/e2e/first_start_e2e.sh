#!/bin/bash
# The first start of a new user, on a fixed date (Tuesday, 10 March 2026):
#  - no configuration anywhere: one question; "j" makes ~/.config/molvenda/MV4.CFG
#    and an empty ~/.local/share/molvenda/PRIVAT.TQ7, which is shown whole; an
#    appointment typed there (Ins) is saved on leaving, and "molvenda" alone then
#    opens today's list of PRIVAT with it and asks nothing;
#  - "n" is kept: the next start asks nothing, and nothing but the empty
#    configuration directory was made;
#  - places that cannot be made ($XDG_CONFIG_HOME a file, a read-only HOME): the
#    message names the directory and why, the program goes on and ends with 0;
#  - a missing program directory (a bin/ copy without share/molvenda beside it, or
#    MV4DIR naming nothing) is said on the screen and on standard error, and the
#    shell command that needs a shipped calendar ends with 2.
source "$MOLVENDA_E2E_LIB"
unset XDG_CONFIG_HOME XDG_DATA_HOME MV4DIR
when='2026-03-10 10:00:00'
welcome="Willkommen bei Molvenda!"
# run HOME ARGS...: the program's command line in HOME, as a new user starts it.
run() {
  local home=$1
  shift
  echo "cd '$home' && HOME='$home' PATH=/usr/bin:/bin faketime '$when' '$MOLVENDA_BIN' $*"
}
expect_exit() {
  local code
  code=$(e2e_wait_exit 10)
  [[ "$code" == "$1" ]] || e2e_fail "exit code $code after $2, expected $1"
}

# "j": the files are made and the new file is shown, ready for a first appointment.
home="$E2E_TMP/anna"
mkdir -p "$home"
e2e_start "$(run "$home")"
e2e_wait_for "$welcome"
e2e_screen | grep -qF "Konfiguration mit Kalender DEUTSCH" || e2e_fail "the question does not say what it makes"
e2e_keys j
e2e_wait_for "MOLVENDA\\PRIVAT.TQ7"
grep -qx 'TermineHeute=PRIVAT+' "$home/.config/molvenda/MV4.CFG" || e2e_fail "no today list in MV4.CFG"
grep -qx 'LadeKalender=DEUTSCH' "$home/.config/molvenda/MV4.CFG" || e2e_fail "no calendar in MV4.CFG"
[[ -f "$home/.local/share/molvenda/PRIVAT.TQ7" && -f "$home/.local/share/molvenda/PRIVAT.TDX" ]] ||
  e2e_fail "no appointment file: $(find "$home" -type f)"
e2e_keys IC
e2e_wait_for "Termin eingeben"
e2e_keys "Erster Termin" Tab Tab "16:45" Enter
e2e_wait_for "16:45 Erster Termin"
e2e_keys M-x
e2e_wait_for "speichern?"
e2e_keys j
expect_exit 0 "the first start"
[[ -z "$(find "$home" -maxdepth 1 -type f)" ]] || e2e_fail "files left in the home directory: $(ls -A "$home")"

# "molvenda" alone: today's list of PRIVAT, and no question.
e2e_next_server
e2e_start "$(run "$home")"
e2e_wait_for "16:45 Erster Termin"
e2e_screen | grep -qF "PRIVAT.TQ7" || e2e_fail "the today list is not that of PRIVAT"
e2e_keys M-x
expect_exit 0 "the second start"

# "n": nothing but the empty configuration directory, and no question next time.
home="$E2E_TMP/bert"
mkdir -p "$home"
e2e_next_server
e2e_start "$(run "$home")"
e2e_wait_for "$welcome"
e2e_keys n
e2e_wait_for "Alt-X Exit"
e2e_keys M-x
expect_exit 0 "declining"
[[ "$(cd "$home" && find . -mindepth 1 | sort | tr '\n' ' ')" == "./.config ./.config/molvenda " ]] ||
  e2e_fail "declining made: $(cd "$home" && find . -mindepth 1)"
e2e_next_server
e2e_start "$(run "$home")"
e2e_wait_for "Alt-X Exit"
sleep 0.3
e2e_screen | grep -qF "$welcome" && e2e_fail "asked again after 'n'"
e2e_keys M-x
expect_exit 0 "the start after declining"

# not_made COMMAND SHOWN REASON WHAT: the start answered "j" cannot make a directory;
# the message names it (as SHOWN) and says why, and the program goes on.
not_made() {
  e2e_next_server
  e2e_start "$1"
  e2e_wait_for "$welcome"
  e2e_keys j
  e2e_wait_for "kann nicht angelegt werden:"
  e2e_screen | grep -qF "Verzeichnis $2" || e2e_fail "$4: the message does not name $2"
  e2e_screen | grep -qF "$3" || e2e_fail "$4: the message does not say '$3'"
  e2e_keys Enter
  e2e_wait_for "Alt-X Exit"
  e2e_keys M-x
  expect_exit 0 "$4"
}

# $XDG_CONFIG_HOME names a file.
home="$E2E_TMP/clara"
mkdir -p "$home"
printf 'x' >"$home/plain"
not_made "export XDG_CONFIG_HOME='$home/plain' && $(run "$home")" "~/plain/molvenda" "Pfad nicht gefunden!" \
  "XDG_CONFIG_HOME a file"
[[ "$(cat "$home/plain")" == x ]] || e2e_fail "the file XDG_CONFIG_HOME names was changed"

# A read-only HOME; root, who may write anywhere, runs the program as nobody.
ro=$(mktemp -d "${TMPDIR:-/tmp}/molvenda-rohome.XXXXXX")
trap 'chmod 755 "$ro"; rm -rf "$ro"; e2e_cleanup' EXIT
chmod 555 "$ro"
as_user=""
[[ $(id -u) == 0 ]] && as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
not_made "cd '$ro' && HOME='$ro' PATH=/usr/bin:/bin $as_user '$MOLVENDA_BIN'" "~/.local/share/molvenda" \
  "Dateizugriff verweigert!" "a read-only HOME"
[[ -z "$(ls -A "$ro")" ]] || e2e_fail "written into the read-only HOME: $(ls -A "$ro")"
out=$(cd "$ro" && HOME="$ro" $as_user "$MOLVENDA_BIN" --holidays DEUTSCH 2027 2>&1) || e2e_fail "--holidays with a read-only HOME: $out"
[[ "$(head -1 <<<"$out")" == "01.01.2027 * Neujahr" ]] || e2e_fail "--holidays with a read-only HOME: $out"

# No program directory: a copy of the program in a bin directory of its own, whose
# ../share/molvenda is not there, and MV4DIR naming nothing.
mkdir -p "$E2E_TMP/prefix/bin" "$E2E_TMP/dora/.config/molvenda"
cp "$MOLVENDA_BIN" "$E2E_TMP/prefix/bin/molvenda"
for case in "$E2E_TMP/prefix/bin/molvenda|$E2E_TMP/prefix/share/molvenda|" \
  "$MOLVENDA_BIN|$E2E_TMP/nirgends|MV4DIR=$E2E_TMP/nirgends"; do
  IFS='|' read -r program missing setting <<<"$case"
  code=0
  (cd "$E2E_TMP/dora" && env HOME="$E2E_TMP/dora" $setting "$program" --holidays DEUTSCH 2027) \
    >"$E2E_TMP/out" 2>"$E2E_TMP/err" || code=$?
  [[ "$code" == 2 ]] || e2e_fail "--holidays without a program directory ended with $code, expected 2"
  [[ "$(cat "$E2E_TMP/err")" == "Programmverzeichnis fehlt:
$missing
Bitte Molvenda neu installieren!
Datei DEUTSCH.CX3: Datei nicht gefunden!" ]] || e2e_fail "stderr without a program directory: $(cat "$E2E_TMP/err")"
  [[ "$(env $setting "$program" --version)" == "Molvenda V 5.01"* ]] || e2e_fail "--version without a program directory"
  e2e_next_server
  e2e_start "cd '$E2E_TMP/dora' && HOME='$E2E_TMP/dora' $setting '$program'"
  e2e_wait_for "Programmverzeichnis fehlt:"
  # The lines inside the box, joined: the path may be broken over two of them.
  e2e_screen | sed -n 's/^[^║]*║ *\(.*[^ ]\) *║.*$/\1/p' | tr -d '\n' | grep -qF "fehlt:$missing" ||
    e2e_fail "the message does not name $missing"
  e2e_keys Enter
  e2e_wait_for "Alt-X Exit"
  e2e_keys M-x
  expect_exit 0 "the start without a program directory"
done
e2e_finish
