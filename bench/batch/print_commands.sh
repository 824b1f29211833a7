#!/usr/bin/env bash
# Times the print commands as a user runs them, each a whole run of the program
# (start, configuration, calendar, job, output): the year calendar of the German
# calendar into a PDF file (the aim: under 150 ms) and as text on standard output,
# and the daily overview of a month with 300 appointments into a PDF file. Means of
# hyperfine (when installed, else a loop of the shell's `time`).
#
#   bench/batch/print_commands.sh [BUILD_DIR]
#
# Not part of the test command.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
runs=${RUNS:-30}
molvenda="$build_dir/program/molvenda"
maker="$build_dir/bench/batch/make_batch_file"
for tool in "$molvenda" "$maker"; do
  [[ -x "$tool" ]] || { echo "print_commands.sh: $tool missing - build first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/molvenda-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work/home" MV4DIR="$build_dir/program" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG
# 36,500 appointments over ten years around today: about 300 in the month printed.
"$maker" VIELE.TQ7 36500 10 >/dev/null
month_from=$(date +1.%m.%Y)
month_to=$(date -d "$(date +%Y-%m-01) +1 month -1 day" +%d.%m.%Y)

commands=(
  "$molvenda --print-year DEUTSCH 2027 --out jahr.pdf"
  "$molvenda --print-year DEUTSCH 2027 --driver TEXT --out -"
  "$molvenda --print-days VIELE --from $month_from --to $month_to --out monat.pdf"
)
# Once, to see that they print.
for c in "${commands[@]}"; do $c >/dev/null || { echo "print_commands.sh: failed: $c" >&2; exit 1; }; done
echo "Pages: jahr.pdf $(pdfinfo jahr.pdf | sed -n 's/^Pages: *//p'), monat.pdf $(pdfinfo monat.pdf | sed -n 's/^Pages: *//p')"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 3 --runs "$runs" --export-markdown "$work/table.md" --output=null "${commands[@]}" >/dev/null
  cat "$work/table.md"
else
  for c in "${commands[@]}"; do
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do $c >/dev/null; done
    echo "$(( ($(date +%s%N) - start) / runs / 1000 )) us  $c"
  done
fi
