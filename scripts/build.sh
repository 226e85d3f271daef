#!/usr/bin/env bash
# Configures and builds the whole project as $CMAKE_BUILD_TYPE (default RelWithDebInfo)
# into the build type's own folder, build/<build type in lower case> (build/relwithdebinfo,
# build/release), or into $PELMARK_BUILD_DIR; with as many jobs as the CPU affinity of the
# process allows (nproc).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
type="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
build="${PELMARK_BUILD_DIR:-$root/build/${type,,}}"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$build" -j"$jobs"
