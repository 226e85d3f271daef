#!/usr/bin/env bash
# The benchmark command with a build folder named relative to the folder it is started in,
# as one types it: a build folder with one benchmark that prints its goal line.
#
#   test_run_benchmarks.sh <source folder>
set -euo pipefail
source_dir="$1"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work="$(mktemp -d /tmp/pelmark-bench-test-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/start/out/bin"
cat >"$work/start/out/bin/bench_probe" <<'PROBE'
#!/usr/bin/env bash
echo "goal speed: 1.25 (at most 2)"
PROBE
chmod +x "$work/start/out/bin/bench_probe"

status=0
output="$(cd "$work/start" && PELMARK_BUILD_DIR=out "$source_dir/scripts/run-benchmarks.sh" probe --runs 3 \
  --no-build 2>&1)" || status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "the command ended with status $status"
grep -qx "goal probe/speed: 1.25 (at most 2)" <<<"$output" || fail "no goal line for the benchmark"
grep -qx "1 of 1 goals met at the median" <<<"$output" || fail "no summary line"
# The run outputs lie in the build folder that was named.
ls "$work/start/out/bench-results/"*/probe.3.txt >/dev/null 2>&1 || fail "no run output in out/bench-results"
echo "PASS"
