#!/usr/bin/env bash
# Installs Molvenda for the current user:
#   ~/.local/share/molvenda/   the program directory: the binary and formhlp, MV4.HLQ, the
#                              calendars (*.CX3), MV4.HLP and the printer drivers when
#                              built, the demo appointment file DEMO.TQ7 and its
#                              MV4.CFG (read with "--config MV4" from anywhere)
#   ~/.local/bin/molvenda      the command (a link; the program finds its directory
#                              through it, so "molvenda /hPRIVAT" works anywhere)
#   ~/.config/molvenda/MV4.CFG a starter configuration that loads the German calendar
#                              DEUTSCH, read from any directory without an MV4.CFG of
#                              its own; only when there is none (in any spelling)
#   ~/.local/share/systemd/user/molvenda-remind.service
#                              the reminder watcher as a user service (not enabled:
#                              "systemctl --user enable --now molvenda-remind.service")
# Usage: scripts/install.sh [BUILD_DIR]   (default: build; run scripts/build.sh first)
# XDG_DATA_HOME, XDG_BIN_HOME and XDG_CONFIG_HOME move the three places. Files of the
# user in the program directory (appointment files, MV4.CFG) and the user's
# configuration are never overwritten; the demo file only when it is not there yet.
# scripts/uninstall.sh removes what this put there and nobody changed since.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build}
program_dir="$build_dir/program"
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
bin_home=${XDG_BIN_HOME:-$HOME/.local/bin}
target="$data_home/molvenda"
manifest="$target/.installed"
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
[[ "$config_home" == /* ]] || config_home=$HOME/.config
config_dir="$config_home/molvenda"
starter="$source_dir/data/starter/MV4.CFG"

if [[ ! -x "$program_dir/molvenda" ]]; then
  echo "install.sh: no program in $program_dir - build first (scripts/build.sh)" >&2
  exit 1
fi
if [[ -e "$bin_home/molvenda" && ! -L "$bin_home/molvenda" ]]; then
  echo "install.sh: $bin_home/molvenda exists and is not our link; left alone" >&2
  exit 1
fi

mkdir -p "$target" "$bin_home"
# Copied beside the old file and renamed over it, so a running program keeps its
# binary and nothing is left half-written.
put() {
  local from=$1 name=$2
  cp -p "$from" "$target/.$name.new"
  mv -f "$target/.$name.new" "$target/$name"
  (cd "$target" && sha256sum -- "$name") >>"$manifest.new"
}
: >"$manifest.new"
put "$program_dir/molvenda" molvenda
# The documentation formatter ("Optionen, Dokumentation") lives beside the program.
if [[ -x "$program_dir/formhlp" ]]; then put "$program_dir/formhlp" formhlp; fi
shopt -s nullglob nocaseglob
for f in "$program_dir"/*.HLQ "$program_dir"/*.HLP "$program_dir"/*.CX3 "$program_dir"/*.Q7P "$program_dir"/*.PDF; do
  put "$f" "$(basename "$f")"
done
shopt -u nocaseglob
demo_dir="$build_dir/demo"
for f in DEMO.TQ7 DEMO.TDX MV4.CFG; do
  if [[ -f "$demo_dir/$f" && ! -e "$target/$f" ]]; then
    put "$demo_dir/$f" "$f"
  fi
done
# The list holds each installed name with its checksum as installed; names installed
# earlier and not copied now keep their line.
if [[ -f "$manifest" ]]; then cat "$manifest" >>"$manifest.new"; fi
awk '!seen[substr($0, 67)]++' "$manifest.new" >"$manifest"
rm -f "$manifest.new"

ln -sfn "$target/molvenda" "$bin_home/molvenda"
echo "Molvenda installed in $target"

# The starter configuration: made beside its place and moved there without
# replacing anything; .installed-config keeps its checksum and place, so that the
# uninstall can tell it from one the user changed.
shopt -s nullglob nocaseglob
existing=("$config_dir"/[m]v4.cfg)  # the bracket makes it a pattern
shopt -u nullglob nocaseglob
if ((${#existing[@]} == 0)) && [[ ! -L "$config_dir/MV4.CFG" ]]; then
  if (umask 077 && mkdir -p "$config_dir") 2>/dev/null && [[ -d "$config_dir" && -w "$config_dir" ]] &&
    cp "$starter" "$config_dir/.MV4.CFG.new" && mv -n "$config_dir/.MV4.CFG.new" "$config_dir/MV4.CFG" &&
    [[ ! -e "$config_dir/.MV4.CFG.new" ]]; then
    echo "$(sha256sum <"$config_dir/MV4.CFG" | cut -c1-64)  $config_dir/MV4.CFG" >"$target/.installed-config"
    echo "Configuration: $config_dir/MV4.CFG"
  else
    rm -f "$config_dir/.MV4.CFG.new" 2>/dev/null || true
    echo "Note: no starter configuration in $config_dir (cannot be written there)" >&2
  fi
fi

# The reminder watcher's user service, naming the program by its path here. Quoted
# for systemd: % doubled, \ and " escaped (no variable is expanded in the path).
unit_dir="$data_home/systemd/user"
unit="$unit_dir/molvenda-remind.service"
command_path=$target/molvenda
command_path=${command_path//\\/\\\\}
command_path=${command_path//\"/\\\"}
command_path=${command_path//%/%%}
mkdir -p "$unit_dir"
shopt -u patsub_replacement 2>/dev/null || true
template=$(<"$source_dir/data/systemd/molvenda-remind.service.in")
printf '%s\n' "${template//@MOLVENDA_COMMAND@/\"$command_path\"}" >"$unit.new"
mv -f "$unit.new" "$unit"
echo "$(sha256sum <"$unit" | cut -c1-64)  $unit" >"$target/.installed-unit"
systemctl --user daemon-reload >/dev/null 2>&1 || true
echo "Reminders: systemctl --user enable --now molvenda-remind.service"
echo "Command: $bin_home/molvenda"
case ":$PATH:" in
  *":$bin_home:"*) ;;
  *) echo "Note: $bin_home is not on PATH; add it, e.g. in ~/.profile: PATH=\"$bin_home:\$PATH\"" ;;
esac
