#!/bin/bash
# scripts/install.sh and scripts/uninstall.sh with HOME in a temporary directory: the
# program directory under ~/.local/share/molvenda, the command ~/.local/bin/molvenda
# that finds it from any directory, the user's own files kept by a reinstall and
# by the uninstall, and everything of ours gone afterwards (the tables --today keeps
# in ~/.cache/molvenda too).
source "$MOLVENDA_E2E_LIB"

scripts="$(cd "$(dirname "$0")/../.." && pwd)/scripts"
export HOME="$E2E_TMP/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_BIN_HOME XDG_CACHE_HOME MV4DIR
mkdir -p "$HOME"
share="$HOME/.local/share/molvenda"
cmd="$HOME/.local/bin/molvenda"
when='2026-03-10 10:00:00'

bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >"$E2E_TMP/install.out" || e2e_fail "install failed: $(cat "$E2E_TMP/install.out")"
[[ -L "$cmd" && -x "$cmd" ]] || e2e_fail "no command $cmd"
for f in molvenda MV4.HLQ DEUTSCH.CX3 ENGLAND.CX3 DEMO.TQ7 DEMO.TDX MV4.CFG; do
  [[ -f "$share/$f" ]] || e2e_fail "$f not installed"
done
cmp -s "$share/molvenda" "$MOLVENDA_BIN" || e2e_fail "the installed binary differs"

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

# The user's own files in the program directory survive a reinstall and the uninstall.
printf 'eigene Daten' >"$share/PRIVAT.TQ7"
printf 'geändert' >"$share/MV4.CFG"
bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null || e2e_fail "reinstall failed"
[[ "$(cat "$share/MV4.CFG")" == "geändert" ]] || e2e_fail "the reinstall overwrote MV4.CFG"
mkdir -p "$HOME/.cache/molvenda" && printf 'x' >"$HOME/.cache/molvenda/preview-1-2"
printf 'fremd' >"$HOME/.cache/other-program"
bash "$scripts/uninstall.sh" >"$E2E_TMP/uninstall.out" || e2e_fail "uninstall failed"
[[ -e "$cmd" || -L "$cmd" ]] && e2e_fail "the command is still there"
[[ -e "$HOME/.cache/molvenda" ]] && e2e_fail "the cached tables are left"
[[ "$(cat "$HOME/.cache/other-program")" == "fremd" ]] || e2e_fail "the uninstall touched another program's cache"
[[ -e "$share/molvenda" || -e "$share/DEUTSCH.CX3" || -e "$share/DEMO.TQ7" ]] && e2e_fail "program files left behind"
[[ "$(cat "$share/PRIVAT.TQ7")" == "eigene Daten" ]] || e2e_fail "the user's file was removed"
[[ "$(cat "$share/MV4.CFG")" == "geändert" ]] || e2e_fail "the uninstall removed the edited MV4.CFG"
grep -qF "MV4.CFG" "$E2E_TMP/uninstall.out" || e2e_fail "the kept MV4.CFG was not mentioned"
rm "$share/PRIVAT.TQ7" "$share/MV4.CFG"
bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null && bash "$scripts/uninstall.sh" >/dev/null
[[ -d "$share" ]] && e2e_fail "the empty program directory is left: $(ls -A "$share")"

# A link or file of someone else's is left alone.
mkdir -p "$HOME/.local/bin"
printf '#!/bin/sh\n' >"$cmd"
bash "$scripts/install.sh" "$MOLVENDA_BUILD_DIR" >/dev/null 2>&1 && e2e_fail "installed over a foreign command"
[[ "$(cat "$cmd")" == "#!/bin/sh" ]] || e2e_fail "the foreign command was changed"
bash "$scripts/install.sh" "$E2E_TMP/nothing" >/dev/null 2>&1 && e2e_fail "installed without a build"
e2e_finish
