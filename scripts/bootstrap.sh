#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing,
# and makes sure a UTF-8 locale (C.UTF-8) exists for the terminal tests.
set -euo pipefail

# procps: pgrep in the terminal tests. libical-dev: the iCalendar import and export;
# khal, python3-icalendar and python3-dbfread read and write files with it in the tests.
# libcairo2-dev, libfontconfig-dev and fonts-dejavu-core: printouts drawn into PDF
# files; poppler-utils: the tests look at those files (pdftoppm, pdfinfo).
# dpkg-dev, file and lintian: the Debian package (scripts/package.sh, its test);
# bash-completion: the completion tests. systemd: systemd-analyze checks the reminder
# watcher's user service.
packages=(cmake make g++ pkg-config libncurses-dev tmux faketime procps
          libgtest-dev libgmock-dev libbenchmark-dev locales
          libical-dev khal python3-icalendar python3-dbfread
          libcairo2-dev libfontconfig-dev fonts-dejavu-core poppler-utils
          dpkg-dev file lintian bash-completion systemd)

# A package counts as present only when it is installed, not when just its
# configuration files were left behind by a removal.
installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

as_root=()
[[ $(id -u) -ne 0 ]] && as_root=(sudo)

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# The terminal tests run under LANG=C.UTF-8; glibc ships it, but a trimmed system may not.
if ! locale -a 2>/dev/null | grep -qiE '^c\.utf-?8$'; then
  echo "Generating the locale C.UTF-8"
  "${as_root[@]}" localedef -i C -c -f UTF-8 C.UTF-8 2>/dev/null ||
    "${as_root[@]}" localedef -i POSIX -c -f UTF-8 C.UTF-8 ||
    echo "bootstrap.sh: could not make the locale C.UTF-8; the terminal tests need it" >&2
fi
