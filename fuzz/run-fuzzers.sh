#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers (in build-fuzz, or
# $PELMARK_FUZZ_BUILD_DIR) and runs one target, or all of them, for a given time each, a few
# at a time. Each target starts from its seed corpus (fuzz/corpus/<name>) and its saved
# regression inputs (fuzz/regressions/<name>) with its dictionary (fuzz/dict/<name>.dict);
# what it finds lands in the work folder, crashes as crash-* files beside its log.
#
#   fuzz/run-fuzzers.sh [-t seconds] [-r runs] [-j parallel] [--no-build] [target|all]...
#
# A target stops after the given time or the given number of runs, whichever comes first.
# The last line of each log gives the executions and the coverage (cov:, ft:). The build
# runs as many jobs as the CPU affinity of this process allows (nproc; $PELMARK_BUILD_JOBS
# sets another number); the targets run 3 at a time (-j), or as many as it allows when fewer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMARK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
cores="$(nproc 2>/dev/null || echo 2)"
seconds=600
runs=-1
parallel=$((cores < 3 ? cores : 3))
do_build=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    -r) runs="$2"; shift 2 ;;
    -j) parallel="$2"; shift 2 ;;
    --no-build) do_build=0; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
all=()
for dir in "$root"/fuzz/corpus/*/; do
  all+=("$(basename "$dir")")
done
if [ ${#targets[@]} -eq 0 ] || [ "${targets[0]}" = all ]; then
  targets=("${all[@]}")
fi

if [ "$do_build" = 1 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DPELMARK_FUZZ=ON \
    -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" -DCMAKE_C_COMPILER="${CC_FUZZ:-clang}" >/dev/null
  cmake --build "$build" -j"${PELMARK_BUILD_JOBS:-$cores}" --target "${targets[@]/#/fuzz_}"
fi

work="$build/fuzz-work"
mkdir -p "$work"
# libFuzzer checks every input for leaks, LeakSanitizer the whole process at exit. Qt is
# built without frame pointers: only the slow unwinder sees QJsonDocument::fromJson in a
# leak's stack, which the suppression names. The targets that lay out text bring their own
# font configuration (fuzz/fonts.conf, set by FuzzSupport::init).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:fast_unwind_on_malloc=0:allocator_may_return_null=0:handle_abort=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}"
export QT_QPA_PLATFORM=offscreen
# The targets' scratch folders and databases (QDir::tempPath) on a memory file system when
# there is one: the targets that write databases run about three times faster there.
if [ -z "${PELMARK_FUZZ_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  PELMARK_FUZZ_TMPDIR=/dev/shm
fi
[ -n "${PELMARK_FUZZ_TMPDIR:-}" ] && export TMPDIR="$PELMARK_FUZZ_TMPDIR"

run_one() {
  local name="$1"
  local corpus="$work/$name/corpus"
  mkdir -p "$corpus" "$work/$name/artifacts"
  local inputs=("$corpus" "$root/fuzz/corpus/$name")
  [ -d "$root/fuzz/regressions/$name" ] && inputs+=("$root/fuzz/regressions/$name")
  local options=(-max_total_time="$seconds" -runs="$runs" -timeout=25 -rss_limit_mb=2560
                 -artifact_prefix="$work/$name/artifacts/" -print_final_stats=1)
  [ -f "$root/fuzz/dict/$name.dict" ] && options+=(-dict="$root/fuzz/dict/$name.dict")
  local status=0
  (cd "$work/$name" && "$build/fuzz/fuzz_$name" "${options[@]}" "${inputs[@]}") >"$work/$name.log" 2>&1 \
    || status=$?
  local last
  last="$(grep -E '^#[0-9]+' "$work/$name.log" | tail -1 || true)"
  echo "$name: exit $status: $last"
  return 0
}

running=0
for name in "${targets[@]}"; do
  if [ ! -d "$root/fuzz/corpus/$name" ]; then
    echo "no such target: $name (known: ${all[*]})" >&2
    exit 2
  fi
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
echo "logs and findings in $work"
