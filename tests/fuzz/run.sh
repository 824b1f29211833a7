#!/usr/bin/env bash
# Builds every fuzz target of this folder with clang (libFuzzer, ASan + UBSan) into a
# build directory of its own and runs each for SECONDS (default 60) on a copy of its
# seed corpus (corpus/<target>/; corpus/<target>.drive/ holds files its inputs name,
# copied to the target's drive), then prints per target the inputs run, their rate,
# the coverage reached and whatever it found.
#
#   tests/fuzz/run.sh [SECONDS] [TARGET...]
#
# Environment: MOLVENDA_FUZZ_BUILD the build directory (default build-fuzz beside the
# sources), MOLVENDA_FUZZ_JOBS how many targets run at once (default 1), CXX a clang++
# to use instead of the newest clang++-NN found.
# A run's corpus, log and findings stay in <build>/runs/<target>/: the corpus grown
# (copy the inputs worth keeping into corpus/<target>/ by hand), fuzz.log, and
# crash-*, leak-*, timeout-*, oom-* for each finding.
# The script ends with status 1 when a target found something or could not be built.
set -euo pipefail

seconds=${1:-60}
[[ $# -gt 0 ]] && shift
case $seconds in '' | *[!0-9]*) echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2 ;; esac

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${MOLVENDA_FUZZ_BUILD:-$source_dir/build-fuzz}
jobs=${MOLVENDA_FUZZ_JOBS:-1}

# The newest clang++-NN of version 15 or later (clang 14 crashes on the "…"_cp
# literals of the program's German texts).
newest_clang() {
  local best="" best_version=0 candidate version
  for candidate in $(compgen -c clang++- | sort -u); do
    version=${candidate#clang++-}
    [[ $version =~ ^[0-9]+$ ]] || continue
    command -v "$candidate" >/dev/null || continue
    if ((version >= 15 && version > best_version)); then
      best=$candidate
      best_version=$version
    fi
  done
  echo "$best"
}

cxx=${CXX:-$(newest_clang)}
if [[ -z $cxx ]]; then
  echo "No clang++ of version 15 or later found (clang 14 cannot compile the program's sources)." >&2
  echo "Install one, for example:  apt-get install clang-16" >&2
  echo "or name one with CXX=/path/to/clang++." >&2
  exit 1
fi
echo "Compiler: $cxx ($("$cxx" --version | head -n 1))"

mapfile -t all_targets < <(cd "$here" && ls -- *_fuzz.cpp | sed 's/\.cpp$//')
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${all_targets[@]}")

mkdir -p -- "$build"
cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMOLVENDA_FUZZ=ON -DMOLVENDA_TESTS=OFF -DMOLVENDA_WERROR=OFF -DMOLVENDA_STATIC_RUNTIME=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
parallel_build=${MOLVENDA_FUZZ_BUILD_JOBS:-4}
failed=()
if ! cmake --build "$build" -j "$parallel_build" --target "${targets[@]}" >"$build/build.log" 2>&1; then
  grep -E 'error|Error' "$build/build.log" | head -n 40 >&2
  echo "The build failed; see $build/build.log" >&2
  exit 1
fi

# One target: a fresh copy of its seed corpus, run for the time given.
run_one() {
  local target=$1 dir="$build/runs/$1"
  rm -rf -- "$dir"
  mkdir -p -- "$dir/corpus"
  [[ -d $here/corpus/$target ]] && cp -- "$here/corpus/$target"/* "$dir/corpus/" 2>/dev/null || true
  local status=0 drive=""
  # Files an input of the corpus names (the desktop's calendars and appointment files).
  [[ -d $here/corpus/$target.drive ]] && drive=$here/corpus/$target.drive
  (cd "$dir" && MOLVENDA_FUZZ_ROOT=$drive ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$dir/" corpus >"$dir/fuzz.log" 2>&1) || status=$?
  echo "$status" >"$dir/status"
}

pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
done
wait || true

printf '%-26s %12s %9s %7s  %s\n' target executions execs/s cov: findings
found=0
for target in "${targets[@]}"; do
  dir="$build/runs/$target"
  log="$dir/fuzz.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/.*exec\/s: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  cov=$(grep -E '^#[0-9]+' "$log" | sed -n 's/.* cov: *\([0-9]*\).*/\1/p' | tail -n 1)
  findings=$(cd "$dir" && ls -- crash-* leak-* timeout-* oom-* slow-unit-* 2>/dev/null | tr '\n' ' ' || true)
  if [[ -z $findings && $(cat "$dir/status") != 0 ]]; then
    findings="ended with status $(cat "$dir/status"), see $log"
  fi
  if [[ -n $findings ]]; then
    found=1
    summary=$(grep -m 1 -E '^SUMMARY:|ERROR: libFuzzer' "$log" || true)
    findings="$findings ${summary:+($summary)}"
  fi
  printf '%-26s %12s %9s %7s  %s\n' "$target" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${findings:-none}"
done
exit "$found"
