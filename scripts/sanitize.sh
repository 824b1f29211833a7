#!/usr/bin/env bash
# Builds the unit and screen tests in a Debug build of their own (build-sanitize/)
# with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, and runs every
# GoogleTest case through ctest; the first finding fails the case, and the script.
# The tmux scripts (tests/e2e/, the key echo in tmux) and the Debian package are left
# to the normal run (scripts/test.sh): they time a real terminal, which the checked
# binary slows down, and check no code of ours that the unit tests do not run.
#   scripts/sanitize.sh                 build with every processor, run
#   MOLVENDA_JOBS=2 scripts/sanitize.sh
# Library leaks that are not ours are suppressed in scripts/sanitize.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${MOLVENDA_JOBS:-$(nproc)}
dir=${MOLVENDA_SANITIZE_DIR:-build-sanitize}

bash scripts/bootstrap.sh
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DMOLVENDA_SANITIZE=ON >/dev/null
cmake --build "$dir" -j"$jobs"

supp=$PWD/scripts/sanitize.supp
# allocator_may_return_null: malloc of too much gives NULL, as without the sanitizer.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$supp:print_suppressions=0
# Left out besides the tmux scripts: the one case that asks for 2^60 bytes to see
# "not enough memory" (bad_alloc); under AddressSanitizer operator new never throws,
# it ends the program.
ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 \
      --exclude-regex '^(e2e|package)\.|_tmux$|^DosFile\.WholeFileTooBigForMemoryIsNotEnoughMemory$'
