#!/usr/bin/env bash
# Removes what scripts/install.sh installed for the current user: the files listed in
# ~/.local/share/molvenda/.installed (the program's files, the demo file DEMO.TQ7
# with its index and MV4.CFG) that are still as installed, the starter configuration
# ~/.config/molvenda/MV4.CFG when it is still as installed, the link
# ~/.local/bin/molvenda, the reminder watcher's user service (stopped and disabled
# first), and the tables --today keeps in ~/.cache/molvenda. Files the
# user made or changed there (appointment files, an edited MV4.CFG or demo file,
# backups) stay; the directories go when they are empty.
set -euo pipefail

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
bin_home=${XDG_BIN_HOME:-$HOME/.local/bin}
target="$data_home/molvenda"
manifest="$target/.installed"

link="$bin_home/molvenda"
if [[ -L "$link" && "$(readlink "$link")" == "$target/molvenda" ]]; then
  rm -f "$link"
fi
if [[ ! -f "$manifest" ]]; then
  echo "uninstall.sh: Molvenda is not installed in $target" >&2
  exit 1
fi
kept=()
while IFS= read -r line; do
  sum=${line:0:64}
  name=${line:66}
  [[ -n "$name" && "$name" != */* && -f "$target/$name" ]] || continue
  if [[ "$(cd "$target" && sha256sum -- "$name" | cut -c1-64)" == "$sum" ]]; then
    rm -f "$target/$name"
  else
    kept+=("$name")
  fi
done <"$manifest"
# The reminder watcher's user service: stopped and disabled while the user's service
# manager answers, its link in the wants directory removed when it does not, then the
# unit itself when it is still as installed.
unit_record="$target/.installed-unit"
if [[ -f "$unit_record" ]]; then
  line=$(head -1 "$unit_record")
  sum=${line:0:64}
  unit=${line:66}
  if [[ "$unit" == /*/molvenda-remind.service && -f "$unit" && ! -L "$unit" ]]; then
    systemctl --user disable --now molvenda-remind.service >/dev/null 2>&1 || true
    config_home=${XDG_CONFIG_HOME:-$HOME/.config}
    [[ "$config_home" == /* ]] || config_home=$HOME/.config
    wanted="$config_home/systemd/user/default.target.wants/molvenda-remind.service"
    if [[ -L "$wanted" && "$(readlink "$wanted")" == "$unit" ]]; then rm -f "$wanted"; fi
    if [[ "$(sha256sum <"$unit" | cut -c1-64)" == "$sum" ]]; then
      rm -f "$unit"
      rmdir "${unit%/*}" "${unit%/*/*}" 2>/dev/null || true
      systemctl --user daemon-reload >/dev/null 2>&1 || true
    else
      kept+=("$unit")
    fi
  fi
  rm -f "$unit_record"
fi
# The starter configuration, at the place it was installed to.
config_record="$target/.installed-config"
if [[ -f "$config_record" ]]; then
  line=$(head -1 "$config_record")
  sum=${line:0:64}
  config=${line:66}
  if [[ "$config" == /*/MV4.CFG && -f "$config" && ! -L "$config" ]]; then
    if [[ "$(sha256sum <"$config" | cut -c1-64)" == "$sum" ]]; then
      rm -f "$config"
      rmdir "$(dirname "$config")" 2>/dev/null || true
    else
      kept+=("$config")
    fi
  fi
  rm -f "$config_record"
fi
if ((${#kept[@]} > 0)); then echo "Changed since the installation, kept: ${kept[*]}"; fi
# The tables --today derived from appointment files; made again whenever needed.
cache_home=${XDG_CACHE_HOME:-$HOME/.cache}
[[ "$cache_home" == /* ]] || cache_home=$HOME/.cache
rm -rf -- "$cache_home/molvenda"
rm -f "$manifest"
if rmdir "$target" 2>/dev/null; then
  echo "Molvenda removed"
else
  echo "Molvenda removed; your own files stay in $target"
fi
