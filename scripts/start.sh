#!/usr/bin/env bash
# Builds Molvenda and starts it on the shipped demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
demo=build/demo
mkdir -p "$demo"
cd "$demo"
export MV4DIR="$PWD/../program"
exec ../program/molvenda "$@"
