#!/usr/bin/env bash
# Makes the pictures of the README's "Printouts": the year calendar 2027 of the
# German calendar and a daily overview of a few days, printed by the shell commands
# with the built-in ESC/P driver into PDF files and turned into small grey PNG files
# by pdftoppm (poppler-utils). Run it after a change of the print jobs or of the
# drawing, look at the pictures, and commit them.
#   scripts/printout_pictures.sh [BUILD_DIRECTORY]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
molvenda="$build/program/molvenda"
make_appointments="$build/data/demo/make_appointments"
for tool in "$molvenda" "$make_appointments"; do
  [[ -x "$tool" ]] || { echo "$tool is missing: build first (scripts/build.sh)" >&2; exit 1; }
done
out=$PWD/docs/printouts
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fixed day, so that the pictures change only when the printouts do; no
# configuration of the person running it takes part.
export LC_ALL=C.UTF-8 LC_PAPER=C.UTF-8 HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export MV4DIR="$build/program"
when="2027-01-04 08:00:00"
cd "$work"
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG
faketime "$when" "$make_appointments" PRIVAT.TQ7 \
  "0|09:00|Besprechung der Jahresplanung mit Anna und dem ganzen Team im großen Saal|0" \
  "0|12:30|Mittagessen mit Jonas|0" \
  "1|-|Bericht über das vierte Quartal abgeben|0" \
  "2|08:15|Zahnarzt Dr. Grün|0" \
  "2|18:00|Elternabend in der Grundschule|0" \
  "3|19:30|Chorprobe|0"
faketime "$when" "$molvenda" --print-year DEUTSCH 2027 --out year.pdf
faketime "$when" "$molvenda" --print-days PRIVAT --from 4.1.2027 --to 7.1.2027 --out days.pdf

# The whole A4 page of the year calendar; the upper part of the overview's, where
# its days stand, a little larger.
pdftoppm -png -gray -r 60 -singlefile year.pdf "$out/year-calendar"
pdftoppm -png -gray -r 84 -H 460 -singlefile days.pdf "$out/daily-overview"
ls -l "$out"
