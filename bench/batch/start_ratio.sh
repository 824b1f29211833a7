#!/usr/bin/env bash
# What "molvenda --today" costs above the program's own start, and what the start
# costs above an empty C++ program built the same way (bare_start): on a file of
# 100,000 appointments spread over 30 years (make_batch_file), with the table of the
# appointments announced ahead in place (as from the second run on a file left
# alone). The three are timed in one run with hyperfine, in rounds of alternating
# order (a busy machine shifts all of them alike), and the medians of the rounds'
# medians are compared, wall time and the CPU time (user and system) hyperfine saw:
#   --today / --version   (at most 1.5)
#   --version - bare start
#
#   bench/batch/start_ratio.sh [BUILD_DIR] [COUNT] [YEARS] [ROUNDS]
#
# Needs hyperfine (apt-get install hyperfine). Not part of the test command.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
count=${2:-100000}
years=${3:-30}
rounds=${4:-10}
runs=${RUNS:-30}
molvenda="$build_dir/program/molvenda"
maker="$build_dir/bench/batch/make_batch_file"
bare="$build_dir/bench/batch/bare_start"
for tool in "$molvenda" "$maker" "$bare"; do
  [[ -x "$tool" ]] || { echo "start_ratio.sh: $tool missing - build first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "start_ratio.sh: hyperfine missing (apt-get install hyperfine)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/molvenda-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work/home" MV4DIR="$build_dir/program"
mkdir -p "$HOME"
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG

echo "Making $count appointments over $years years ..."
"$maker" BIG.TQ7 "$count" "$years" >/dev/null
# The table of appointments announced ahead is stored for a file left alone for 2 s.
sleep 2.2
lines=$("$molvenda" --today BIG | wc -l)
[[ -n "$(compgen -G "$HOME/.cache/molvenda/preview-*")" ]] || { echo "start_ratio.sh: no table was stored" >&2; exit 1; }
echo "molvenda --today BIG lists $lines lines."

commands=("$bare" "$molvenda --version" "$molvenda --today BIG")
names=(bare version today)
declare -A medians
for ((round = 1; round <= rounds; round++)); do
  order=(0 1 2)
  ((round % 2 == 0)) && order=(2 1 0)
  list=()
  for i in "${order[@]}"; do list+=("${commands[$i]}"); done
  hyperfine -N --warmup 10 --runs "$runs" --export-json "$work/round.json" "${list[@]}" >/dev/null 2>&1
  line=$(python3 - "$work/round.json" "${order[@]}" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
order = [int(i) for i in sys.argv[2:]]
by = {order[k]: r for k, r in enumerate(results)}
print(" ".join("%.3f %.3f" % (by[i]["median"] * 1000, (by[i]["user"] + by[i]["system"]) * 1000) for i in range(3)))
PY
)
  read -r b bc v vc t tc <<<"$line"
  medians[bare]+="$b "
  medians[version]+="$v "
  medians[today]+="$t "
  medians[barecpu]+="$bc "
  medians[versioncpu]+="$vc "
  medians[todaycpu]+="$tc "
  printf '  round %d: bare %s ms (CPU %s), --version %s ms (CPU %s), --today %s ms (CPU %s)\n' \
    "$round" "$b" "$bc" "$v" "$vc" "$t" "$tc"
done

python3 - "${medians[bare]}" "${medians[version]}" "${medians[today]}" \
  "${medians[barecpu]}" "${medians[versioncpu]}" "${medians[todaycpu]}" <<'PY'
import statistics, sys
bare, version, today, bareCpu, versionCpu, todayCpu = (statistics.median(float(x) for x in a.split())
                                                       for a in sys.argv[1:7])
print("Medians of the rounds (wall): bare start %.3f ms, molvenda --version %.3f ms, molvenda --today %.3f ms"
      % (bare, version, today))
print("Medians of the rounds (CPU):  bare start %.3f ms, molvenda --version %.3f ms, molvenda --today %.3f ms"
      % (bareCpu, versionCpu, todayCpu))
ratio = today / version
print("molvenda --today / molvenda --version: %.2f wall, %.2f CPU (at most 1.5: %s)"
      % (ratio, todayCpu / versionCpu, "met" if ratio <= 1.5 else "NOT met"))
print("molvenda's start above the bare start: %.3f ms wall (%.2f times), %.3f ms CPU"
      % (version - bare, version / bare, versionCpu - bareCpu))
PY
