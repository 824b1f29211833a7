#!/bin/bash
# "AUTOEXEC anpassen" on a temporary HOME: the entry with the chosen configuration
# file goes into .profile, whose old form stays as .profile.BAK; a login shell
# without a terminal ("bash -l -c true") runs the whole file without error and
# without starting the program; a login on a terminal starts it with that file.
source "$MOLVENDA_E2E_LIB"

home="$E2E_TMP/home"
mkdir -p "$home"
printf '# Anmeldung\nexport MV4_E2E_MARK=angemeldet\n' >"$home/.profile"
cp "$home/.profile" "$E2E_TMP/profile.before"
printf 'ZeigeKalender=DEUTSCH\r\n' >"$E2E_TMP/MEINE.CFG"
program=$(readlink -f "$MOLVENDA_BIN")
work=$(cd "$E2E_TMP" && pwd -P)

e2e_start "HOME='$home' SHELL=/bin/bash '$MOLVENDA_BIN'"
e2e_wait_for "Bytes frei" 10
e2e_keys M-o
e2e_wait_for "AUTOEXEC anpassen"
e2e_keys a
e2e_wait_for "Autoexec:"
e2e_wait_for "$home/.profile"
e2e_wait_for "export MV4_E2E_MARK=angemeldet"
e2e_keys M-e
e2e_wait_for "Konfigurationsdatei wählen"
e2e_keys "MEINE.CFG" Enter
e2e_wait_for "if [ -t 0 ] && [ -t 1 ]; then"
e2e_keys Enter
for ((i = 0; i < 100; i++)); do
  [[ -f "$home/.profile.BAK" ]] && break
  sleep 0.05
done
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"

cmp -s "$home/.profile.BAK" "$E2E_TMP/profile.before" || e2e_fail "the .BAK copy is not the old file"
expected="if [ -t 0 ] && [ -t 1 ]; then $program /c$work/MEINE.CFG; fi"
[[ "$(sed -n 1p "$home/.profile")" == "$expected" ]] ||
  e2e_fail "entry is '$(sed -n 1p "$home/.profile")', expected '$expected'"
[[ "$(sed -n 2,3p "$home/.profile")" == "$(cat "$E2E_TMP/profile.before")" ]] || e2e_fail "the other lines changed"
ls -a "$home" | grep -q '~mv' && e2e_fail "a temporary file was left: $(ls -a "$home")"

# Without a terminal: the file runs to its end, the program does not start.
out=$(cd "$E2E_TMP" && HOME="$home" timeout 20 bash -l -c 'echo "$MV4_E2E_MARK"' </dev/null 2>&1) ||
  e2e_fail "bash -l failed: $out"
[[ "$out" == angemeldet ]] || e2e_fail "bash -l printed '$out'"
HOME="$home" timeout 20 bash -l -c true </dev/null >"$E2E_TMP/login.out" 2>&1 || e2e_fail "bash -l -c true failed"
[[ ! -s "$E2E_TMP/login.out" ]] || e2e_fail "bash -l -c true wrote: $(cat "$E2E_TMP/login.out")"

# On a terminal the same login starts the program with the configuration file,
# which shows the German calendar.
e2e_next_server
e2e_start "HOME='$home' bash -l -c 'echo ende'"
e2e_wait_for "DEUTSCH.CX3 (K)" 10
e2e_wait_for "Bytes frei"
e2e_keys M-x
code=$(e2e_wait_exit 10)
[[ "$code" == 0 ]] || e2e_fail "login shell ended with $code"
e2e_wait_for "ende" 5
e2e_finish
