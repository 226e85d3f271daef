#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ sources, builds everything and
# runs every test, in build/release (build/<build type in lower case>, or
# $PELMARK_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Release: optimized as RelWithDebInfo, without debug information (see the README).
type="${CMAKE_BUILD_TYPE:-Release}"
build="${PELMARK_BUILD_DIR:-$root/build/${type,,}}"
"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
CMAKE_BUILD_TYPE="$type" "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"
