#!/usr/bin/env bash
# Builds the Debian package molvenda_VERSION_ARCH.deb in a Release build directory of
# its own (default: build/package), with Debian's hardening flags and without the
# tests, and prints the package's path as its last line.
# Usage: scripts/package.sh [BUILD_DIR]
# The compiler launcher of the environment (CMAKE_CXX_COMPILER_LAUNCHER=ccache) is used
# when set. Install the package with: sudo apt install ./molvenda_*.deb
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build/package}
bash "$source_dir/scripts/bootstrap.sh"

# Debian's flags (stack protector, fortified functions, RELRO and immediate binding)
# without the debugging information that the package strips again anyway.
flags() { dpkg-buildflags --get "$1" | sed -e 's/\(^\| \)-g\( \|$\)/ /g'; }
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DMOLVENDA_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS) -Wl,-z,now" >/dev/null
cmake --build "$build_dir" -j"${MOLVENDA_JOBS:-$(nproc)}"
rm -f "$build_dir"/molvenda_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/molvenda_*.deb
