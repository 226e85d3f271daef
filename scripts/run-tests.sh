#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ sources, builds everything and
# runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMARK_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
# Release: optimized as RelWithDebInfo, without debug information (see the README).
CMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}" "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"
