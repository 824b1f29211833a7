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
# allocator_may_return_null: an allocation too large for memory throws bad_alloc, as
# without the sanitizer (the "not enough memory" paths are tested).
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$supp:print_suppressions=0
ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 \
      --exclude-regex '^(e2e|package)\.|_tmux$'
