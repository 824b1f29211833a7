#!/usr/bin/env bash
# Builds Molvenda with the files it ships (calendars, hints, the demo data) and
# starts it on the demo data. The tests and benchmarks are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh molvenda molvenda_shipped_files
demo=build/demo
mkdir -p "$demo"
cd "$demo"
export MV4DIR="$PWD/../program"
exec ../program/molvenda "$@"
