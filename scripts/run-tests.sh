#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ sources, builds everything and
# runs every test, in build/release (build/<build type in lower case>, or
# $PELMARK_BUILD_DIR). Beside the tests, which leave the cores idle much of the time, it
# compiles every library unit on its own (the target pelmark_check_units, at a lower
# priority), so that a unit that compiles only thanks to the precompiled headers or a unity
# batch fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Release: optimized as RelWithDebInfo, without debug information (see the README).
type="${CMAKE_BUILD_TYPE:-Release}"
build="${PELMARK_BUILD_DIR:-$root/build/${type,,}}"
jobs="$(nproc 2>/dev/null || echo 2)"
"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
CMAKE_BUILD_TYPE="$type" "$root/scripts/build.sh"
cd "$build"
nice -n 19 cmake --build . --target pelmark_check_units -j"$jobs" >check-units.log 2>&1 &
check=$!
status=0
ctest --output-on-failure -j"$jobs" || status=$?
if ! wait "$check"; then
  grep -E -A4 "error:|\*\*\*" check-units.log >&2 || tail -n 40 check-units.log >&2
  echo "A library unit does not compile on its own (see $build/check-units.log)." >&2
  status=1
fi
exit "$status"
