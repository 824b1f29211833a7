#!/bin/bash
# scripts/install.sh and scripts/uninstall.sh with HOME in a temporary directory: the
# program directory under ~/.local/share/molvenda, the command ~/.local/bin/molvenda
# that finds it from any directory, the starter configuration in ~/.config/molvenda
# that loads DEUTSCH wherever the program is started, the user's own files kept by a
# reinstall and by the uninstall, and everything of ours gone afterwards (the tables
# --today keeps in ~/.cache/molvenda too).
source "$MOLVENDA_E2E_LIB"

scripts="$(cd "$(dirname "$0")/../.." && pwd)/scripts"
export HOME="$E2E_TMP/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_BIN_HOME XDG_CACHE_HOME MV4DIR
mkdir -p "$HOME"
share="$HOME/.local/share/molvenda"
config="$HOME/.config/molvenda/MV4.CFG"
cmd="$HOME/.local/bin/molvenda"
make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
when='2026-03-10 10:00:00'

bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >"$E2E_TMP/install.out" || e2e_fail "install failed: $(cat "$E2E_TMP/install.out")"
[[ -L "$cmd" && -x "$cmd" ]] || e2e_fail "no command $cmd"
for f in molvenda formhlp MV4.HLQ MV4.HLP DEUTSCH.CX3 ENGLAND.CX3 DEMO.TQ7 DEMO.TDX MV4.CFG; do
  [[ -f "$share/$f" ]] || e2e_fail "$f not installed"
done
cmp -s "$share/molvenda" "$MOLVENDA_BIN" || e2e_fail "the installed binary differs"
document=$(PATH=/usr/bin:/bin "$share/formhlp") || e2e_fail "the installed formhlp failed"
grep -qxF "Molvenda V5.01 - Dokumentation" <<<"$document" || e2e_fail "the installed formhlp does not find the installed help"
[[ -f "$config" ]] || e2e_fail "no starter configuration $config"
# The reminder watcher's user service names the installed program and passes
# systemd's own check.
unit="$HOME/.local/share/systemd/user/molvenda-remind.service"
grep -qxF "ExecStart=\"$share/molvenda\" --remind \$FILES \$OPTIONS" "$unit" || e2e_fail "the user service: $(grep Exec "$unit")"
systemd-analyze verify --man=no "$unit" >"$E2E_TMP/verify" 2>&1 || e2e_fail "systemd-analyze verify: $(cat "$E2E_TMP/verify")"
grep -qx 'LadeKalender=DEUTSCH' "$config" || e2e_fail "the starter configuration does not load DEUTSCH: $(cat "$config")"

# From the home directory, which has no MV4.CFG: the per-user configuration loads
# DEUTSCH, so on the Thursday before Easter the next working day is the Tuesday after
# it (Good Friday and Easter Monday are free), and the lines carry dates and names.
easter='2026-04-02 10:00:00'
(cd "$share" && faketime "$easter" "$make" PRIVAT.TQ7 "0|-|Heute ist %DWT, der %DT. %DMT|0" \
  "5|09:00|Nach Ostern|1w" "20|12:00|Später|0") >/dev/null || e2e_fail "cannot make PRIVAT.TQ7"
cd "$HOME"
out=$(PATH=/usr/bin:/bin faketime "$easter" "$cmd" --today PRIVAT) || e2e_fail "--today from HOME failed: $out"
[[ "$out" == " 2. 4. 2026,       Heute ist Donnerstag, der 2. April
 7. 4. 2026, 09:00 Nach Ostern" ]] || e2e_fail "--today from HOME: $out"
out=$(PATH=/usr/bin:/bin faketime "$easter" "$cmd" --list PRIVAT --from 20.4.2026) || e2e_fail "--list from HOME failed"
[[ "$out" == "22. 4. 2026, 12:00 Später" ]] || e2e_fail "--list from HOME: $out"
# The full-screen program started there: its today list has the same lines.
e2e_start "cd '$HOME' && PATH=/usr/bin:/bin faketime '$easter' '$cmd' /hPRIVAT"
e2e_wait_for "PRIVAT.TQ7"
e2e_wait_for " 7. 4. 2026, 09:00 Nach Ostern"
e2e_keys M-x
e2e_wait_exit 10 >/dev/null
e2e_next_server
# Emptied, the per-user configuration is still the one read (not the demo one in the
# program directory, which loads DEUTSCH too): no calendar, no free day, and still dates.
cp "$config" "$E2E_TMP/starter.cfg"
: >"$config"
out=$(PATH=/usr/bin:/bin faketime "$easter" "$cmd" --today PRIVAT) || e2e_fail "--today without a calendar failed"
[[ "$out" == " 2. 4. 2026,       Heute ist Donnerstag, der 2. April" ]] || e2e_fail "--today without a calendar: $out"
cp "$E2E_TMP/starter.cfg" "$config"
rm "$share/PRIVAT.TQ7" "$share/PRIVAT.TDX"

# From another directory, the program directory is where it finds its files.
mkdir -p "$E2E_TMP/elsewhere"
cd "$E2E_TMP/elsewhere"
out=$(PATH=/usr/bin:/bin "$cmd" --holidays DEUTSCH 2026) || e2e_fail "--holidays from elsewhere failed"
[[ "$(head -1 <<<"$out")" == "01.01.2026 * Neujahr" ]] || e2e_fail "--holidays: $out"
out=$(PATH=/usr/bin:/bin "$cmd" --list DEMO --config MV4) || e2e_fail "--list DEMO from elsewhere failed"
grep -qF "Zahnarzt Dr. Berger" <<<"$out" || e2e_fail "the demo file was not found: $out"

# The interactive program from elsewhere: "/hDEMO" opens the demo file's today list.
cp "$share/MV4.CFG" "$E2E_TMP/MV4.CFG"
e2e_start "PATH=/usr/bin:/bin '$cmd' /hDEMO"
e2e_wait_for "DEMO.TQ7"
e2e_wait_for "Zahnarzt Dr. Berger"
e2e_keys M-x
e2e_wait_exit 10 >/dev/null
e2e_tmux kill-server

# The user's own files in the program directory and a changed configuration survive
# a reinstall and the uninstall.
printf 'eigene Daten' >"$share/PRIVAT.TQ7"
printf 'geändert' >"$share/MV4.CFG"
printf 'LadeKalender=BAYERN\n' >"$config"
bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null || e2e_fail "reinstall failed"
[[ "$(cat "$share/MV4.CFG")" == "geändert" ]] || e2e_fail "the reinstall overwrote MV4.CFG"
[[ "$(cat "$config")" == "LadeKalender=BAYERN" ]] || e2e_fail "the reinstall overwrote the user's configuration"
mkdir -p "$HOME/.cache/molvenda" && printf 'x' >"$HOME/.cache/molvenda/preview-1-2"
printf 'fremd' >"$HOME/.cache/other-program"
bash "$scripts/uninstall.sh" >"$E2E_TMP/uninstall.out" || e2e_fail "uninstall failed"
[[ -e "$cmd" || -L "$cmd" ]] && e2e_fail "the command is still there"
[[ -e "$HOME/.cache/molvenda" ]] && e2e_fail "the cached tables are left"
[[ "$(cat "$HOME/.cache/other-program")" == "fremd" ]] || e2e_fail "the uninstall touched another program's cache"
[[ -e "$share/molvenda" || -e "$share/DEUTSCH.CX3" || -e "$share/DEMO.TQ7" ]] && e2e_fail "program files left behind"
[[ -e "$unit" || -e "$HOME/.local/share/systemd" ]] && e2e_fail "the user service is left behind"
[[ "$(cat "$share/PRIVAT.TQ7")" == "eigene Daten" ]] || e2e_fail "the user's file was removed"
[[ "$(cat "$share/MV4.CFG")" == "geändert" ]] || e2e_fail "the uninstall removed the edited MV4.CFG"
grep -qF "MV4.CFG" "$E2E_TMP/uninstall.out" || e2e_fail "the kept MV4.CFG was not mentioned"
[[ "$(cat "$config")" == "LadeKalender=BAYERN" ]] || e2e_fail "the uninstall removed the user's configuration"
grep -qF "$config" "$E2E_TMP/uninstall.out" || e2e_fail "the kept configuration was not mentioned"
rm "$share/PRIVAT.TQ7" "$share/MV4.CFG" "$config"
bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null && bash "$scripts/uninstall.sh" >/dev/null
[[ -d "$share" ]] && e2e_fail "the empty program directory is left: $(ls -A "$share")"
[[ -d "$HOME/.config/molvenda" ]] && e2e_fail "the starter configuration is left: $(ls -A "$HOME/.config/molvenda")"

# A configuration in any spelling is the user's; one that cannot be written is left
# out with a note, and the installation goes on.
mkdir -p "$HOME/.config/molvenda" && printf 'Voranzeige=3\n' >"$HOME/.config/molvenda/mv4.cfg"
bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null || e2e_fail "install beside mv4.cfg failed"
[[ "$(ls -A "$HOME/.config/molvenda")" == "mv4.cfg" ]] || e2e_fail "a second configuration beside mv4.cfg: $(ls -A "$HOME/.config/molvenda")"
bash "$scripts/uninstall.sh" >/dev/null
[[ "$(cat "$HOME/.config/molvenda/mv4.cfg")" == "Voranzeige=3" ]] || e2e_fail "the uninstall touched mv4.cfg"
rm -r "$HOME/.config/molvenda"
printf 'x' >"$E2E_TMP/plain"
XDG_CONFIG_HOME="$E2E_TMP/plain" bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null 2>"$E2E_TMP/install.err" ||
  e2e_fail "install with XDG_CONFIG_HOME a file failed"
grep -qF "no starter configuration" "$E2E_TMP/install.err" || e2e_fail "no note: $(cat "$E2E_TMP/install.err")"
out=$(cd "$HOME" && XDG_CONFIG_HOME="$E2E_TMP/plain" PATH=/usr/bin:/bin "$cmd" --holidays DEUTSCH 2026) ||
  e2e_fail "the program with XDG_CONFIG_HOME a file failed"
[[ "$(head -1 <<<"$out")" == "01.01.2026 * Neujahr" ]] || e2e_fail "with XDG_CONFIG_HOME a file: $out"
bash "$scripts/uninstall.sh" >/dev/null
[[ -d "$share" ]] && e2e_fail "the program directory is left after the install without configuration"

# The user service of a home with a blank and a percent sign in its name: quoted for
# systemd. Enabled (the link systemctl makes), the uninstall takes the link away too.
(
  export HOME="$E2E_TMP/ho me%"
  mkdir -p "$HOME"
  bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null || e2e_fail "install into a home with a blank failed"
  unit="$HOME/.local/share/systemd/user/molvenda-remind.service"
  grep -qxF "ExecStart=\"$E2E_TMP/ho me%%/.local/share/molvenda/molvenda\" --remind \$FILES \$OPTIONS" "$unit" ||
    e2e_fail "the user service in a home with a blank: $(grep Exec "$unit")"
  systemd-analyze verify --man=no "$unit" >"$E2E_TMP/verify" 2>&1 || e2e_fail "systemd-analyze verify: $(cat "$E2E_TMP/verify")"
  wants="$HOME/.config/systemd/user/default.target.wants"
  mkdir -p "$wants" && ln -s "$unit" "$wants/molvenda-remind.service"
  bash "$scripts/uninstall.sh" >/dev/null || e2e_fail "uninstall from a home with a blank failed"
  [[ -e "$unit" || -L "$wants/molvenda-remind.service" ]] && e2e_fail "the enabled user service is left behind"
  exit 0
) || exit 1

# A link or file of someone else's is left alone.
mkdir -p "$HOME/.local/bin"
printf '#!/bin/sh\n' >"$cmd"
bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null 2>&1 && e2e_fail "installed over a foreign command"
[[ "$(cat "$cmd")" == "#!/bin/sh" ]] || e2e_fail "the foreign command was changed"
bash "$scripts/install.sh" "$E2E_TMP/nothing" >/dev/null 2>&1 && e2e_fail "installed without a build"
e2e_finish
