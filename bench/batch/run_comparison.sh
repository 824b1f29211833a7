#!/usr/bin/env bash
# Times "molvenda --today" on a file of 100,000 appointments spread over 30 years
# (yearly and monthly recurrences, appointments announced days ahead) beside the
# peers on the same appointments: calcurse -a, remind, gcal -c. Medians of repeated
# runs (hyperfine when installed, else a loop), the ratios peer / molvenda, and the
# first run after a change of the file (which makes the table of appointments
# announced ahead).
#
#   bench/batch/run_comparison.sh [BUILD_DIR] [COUNT] [YEARS]
#
# The peers come from Debian for this run only:
#   apt-get install calcurse remind gcal hyperfine
# Not part of the test command.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
count=${2:-100000}
years=${3:-30}
runs=${RUNS:-40}
molvenda="$build_dir/program/molvenda"
maker="$build_dir/bench/batch/make_batch_file"
for tool in "$molvenda" "$maker"; do
  [[ -x "$tool" ]] || { echo "run_comparison.sh: $tool missing - build first" >&2; exit 1; }
done
for peer in calcurse remind gcal; do
  command -v "$peer" >/dev/null || { echo "run_comparison.sh: $peer missing (apt-get install calcurse remind gcal hyperfine)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/molvenda-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work/home" MV4DIR="$build_dir/program"
mkdir -p "$HOME" calcurse
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG

echo "Making $count appointments over $years years ..."
"$maker" BIG.TQ7 "$count" "$years" >table.tsv

# The same appointments for each peer: yearly and monthly ones repeat there too;
# remind gets the days announced ahead as its advance warning.
python3 - table.tsv <<'PY'
import sys
months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
apts = open("calcurse/apts", "w")
rem = open("reminders.rem", "w")
gcal = open("gcal.rc", "w")
for line in open(sys.argv[1], encoding="utf-8"):
    date, time, preview, _working, repeat, text = line.rstrip("\n").split("\t")
    y, m, d = (int(x) for x in date.split("-"))
    us = f"{m:02d}/{d:02d}/{y:04d}"
    rep = {"Y": " {1Y}", "M": " {1M}"}.get(repeat, "")
    if time == "-":
        apts.write(f"{us} [1]{rep} {text}\n")
    else:
        hh, mm = (int(x) for x in time.split(":"))
        eh = min(hh + 1, 23)
        apts.write(f"{us} @ {hh:02d}:{mm:02d} -> {us} @ {eh:02d}:{mm:02d}{rep} |{text}\n")
    when = {"Y": f"{d} {months[m-1]}", "M": f"{d}"}.get(repeat, f"{d} {months[m-1]} {y}")
    delta = f" +{preview}" if preview != "0" else ""
    at = f" AT {time}" if time != "-" else ""
    rem.write(f"REM {when}{delta}{at} MSG {text}\n")
    gdate = {"Y": f"0000{m:02d}{d:02d}", "M": f"000000{d:02d}"}.get(repeat, f"{y:04d}{m:02d}{d:02d}")
    gcal.write(f"{gdate} {text}\n")
PY

commands=(
  "molvenda|$molvenda --today BIG"
  "calcurse|calcurse -D $work/calcurse -C $work/calcurse -a"
  "remind|remind -q $work/reminders.rem"
  "gcal|gcal -f $work/gcal.rc -c"
)

# --today keeps a table of the appointments announced ahead in ~/.cache/molvenda, stored
# only for a file left unchanged for 2 s: the file settles first, as any file does
# between the edits and the next morning.
sleep 2.2

echo "Lines of today's list (with preview where the program has one):"
for entry in "${commands[@]}"; do
  name=${entry%%|*}
  cmd=${entry#*|}
  n=$(bash -c "$cmd" 2>/dev/null | wc -l || true)
  printf '  %-9s %6d\n' "$name" "$n"
done

median_ms() {  # median of repeated runs of the command, in milliseconds [PREPARE]
  local cmd=$1 prepare=${2:-true} runs=$runs warmup=3 s e
  # A command that takes seconds gets fewer runs (calcurse needs about a minute).
  s=$(date +%s%N)
  bash -c "$cmd" >/dev/null 2>&1 || true
  e=$(date +%s%N)
  if (((e - s) > 2000000000)); then runs=3 warmup=0; fi
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup "$warmup" --runs "$runs" --prepare "$prepare" --export-json "$work/h.json" "$cmd" \
      >/dev/null 2>&1 ||
      hyperfine --warmup "$warmup" --runs "$runs" --prepare "$prepare" --export-json "$work/h.json" "$cmd" \
        >/dev/null 2>&1
    python3 -c 'import json,sys; print("%.3f" % (json.load(open(sys.argv[1]))["results"][0]["median"]*1000))' "$work/h.json"
  else
    local times=() i s e
    for ((i = 0; i < runs; i++)); do
      bash -c "$prepare"
      s=$(date +%s%N)
      bash -c "$cmd" >/dev/null 2>&1 || true
      e=$(date +%s%N)
      times+=($(((e - s) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f\n", a[int((NR+1)/2)]/1000}'
  fi
}

echo "Medians (ms; $runs runs each, 3 for a command slower than 2 s):"
declare -A ms
for entry in "${commands[@]}"; do
  name=${entry%%|*}
  ms[$name]=$(median_ms "${entry#*|}")
  printf '  %-9s %10s\n' "$name" "${ms[$name]}"
done
echo "Ratios (peer / molvenda):"
for name in calcurse remind gcal; do
  python3 -c "import sys; print('  %-9s %10.2f' % (sys.argv[1], float(sys.argv[2]) / float(sys.argv[3])))" \
    "$name" "${ms[$name]}" "${ms[molvenda]}"
done
python3 -c "import sys; t=float(sys.argv[1]); print('molvenda --today: %.3f ms, target 5 ms: %s' % (t, 'met' if t < 5 else 'NOT met'))" "${ms[molvenda]}"
# The first run after a change makes the table: one pass over the whole data file.
first=$(median_ms "$molvenda --today BIG" "rm -rf $HOME/.cache/molvenda")
echo "molvenda --today, first run after a change (the table made): $first ms"
