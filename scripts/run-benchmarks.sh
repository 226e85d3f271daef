#!/usr/bin/env bash
# Builds the benchmarks when needed and runs each one N times (default 5) on the offscreen
# platform: every bench_* of the build's bin/, or the named ones (providertable or
# bench_providertable).
# Each benchmark prints its goals as lines "goal <name>: <value> (at most <limit>)"; the
# runner prints per goal the N values, their median and the limit, then one line per goal
# "goal <bench>/<name>: <median> (at most <limit>)" and last "K of M goals met at the median".
# It exits non-zero when a median misses its limit or a benchmark fails.
#
#   scripts/run-benchmarks.sh [NAME...] [--runs N] [--no-build]
#
# The build is $CMAKE_BUILD_TYPE (default RelWithDebInfo), in build/<build type in lower
# case> (build/relwithdebinfo), or in $PELMARK_BUILD_DIR; it runs as many jobs as the CPU
# affinity of this process allows (nproc), so that `taskset -c 0-3 scripts/run-benchmarks.sh`
# keeps to four cores. The output of every run is kept in bench-results/<date-time>/ of the
# build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
type="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
build="${PELMARK_BUILD_DIR:-$root/build/${type,,}}"
# A relative build folder is relative to the folder the command was started in; the runs
# start in their own result folders, so the path is made absolute here.
case "$build" in
/*) ;;
*) build="$PWD/$build" ;;
esac
runs=5
do_build=1
names=()

usage()
{
    sed -n '2,10s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
}

while [ $# -gt 0 ]; do
    case "$1" in
    --runs)
        [ $# -ge 2 ] || { echo "--runs needs a number" >&2; exit 2; }
        runs="$2"
        shift 2
        ;;
    --runs=*)
        runs="${1#--runs=}"
        shift
        ;;
    --no-build)
        do_build=0
        shift
        ;;
    -h | --help)
        usage
        exit 0
        ;;
    -*)
        echo "unknown option: $1" >&2
        usage >&2
        exit 2
        ;;
    *)
        names+=("bench_${1#bench_}")
        shift
        ;;
    esac
done
case "$runs" in
'' | *[!0-9]* | 0)
    echo "--runs takes a whole number of at least 1, not '$runs'" >&2
    exit 2
    ;;
esac

if [ "$do_build" = 1 ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
    fi
    targets=("${names[@]}")
    if [ ${#targets[@]} -eq 0 ]; then
        # Every benchmark target the build knows of.
        mapfile -t targets < <(cmake --build "$build" --target help 2>/dev/null \
            | grep -oE '\bbench_[A-Za-z0-9_]+' | grep -v '_autogen$' | sort -u)
    fi
    if [ ${#targets[@]} -gt 0 ]; then
        jobs="$(nproc 2>/dev/null || echo 2)"
        echo "building ${targets[*]} with $jobs jobs" >&2
        cmake --build "$build" -j"$jobs" --target "${targets[@]}" >/dev/null
    fi
fi

if [ ${#names[@]} -eq 0 ]; then
    for program in "$build"/bin/bench_*; do
        [ -f "$program" ] && [ -x "$program" ] && names+=("$(basename "$program")")
    done
fi
if [ ${#names[@]} -eq 0 ]; then
    echo "no benchmarks in $build/bin" >&2
    exit 1
fi
for name in "${names[@]}"; do
    if [ ! -x "$build/bin/$name" ]; then
        echo "no benchmark $build/bin/$name" >&2
        exit 1
    fi
done

mkdir -p "$build/bench-results"
results="$(mktemp -d "$build/bench-results/$(date +%Y%m%d-%H%M%S)-XXXX")"
# One line per goal value: "<bench>/<goal>\t<run>\t<value>\t<limit>"; failures as
# "<bench>\t<run>\tFAILED\t<exit code>".
values="$results/values.tsv"
: >"$values"
echo "run outputs: $results" >&2

export QT_QPA_PLATFORM=offscreen
export LANG="${LANG:-C.UTF-8}"
failed=0
for name in "${names[@]}"; do
    short="${name#bench_}"
    for run in $(seq 1 "$runs"); do
        log="$results/$short.$run.txt"
        printf '%s run %d of %d ... ' "$short" "$run" "$runs" >&2
        start=$(date +%s%N)
        status=0
        (cd "$results" && "$build/bin/$name") >"$log" 2>&1 </dev/null || status=$?
        ms=$((($(date +%s%N) - start) / 1000000))
        goals=$(grep -cE '^goal .+: .+ \(at most [^)]+\)[[:space:]]*$' "$log" || true)
        if [ "$status" -ne 0 ]; then
            printf 'FAILED (exit %d, see %s)\n' "$status" "$log" >&2
            printf '%s\t%d\tFAILED\t%d\n' "$short" "$run" "$status" >>"$values"
            failed=1
        else
            printf '%d.%01d s, %d goals\n' $((ms / 1000)) $((ms % 1000 / 100)) "$goals" >&2
            [ "$goals" -gt 0 ] || echo "  $short printed no goal line" >&2
        fi
        # The goals of a failed run count as missed there.
        sed -nE 's/^goal (.+): ([^ ]+) \(at most ([^)]+)\)[[:space:]]*$/\1\t\2\t\3/p' "$log" \
            | while IFS=$'\t' read -r goal value limit; do
                [ "$status" -eq 0 ] || value=failed
                printf '%s/%s\t%d\t%s\t%s\n' "$short" "$goal" "$run" "$value" "$limit" >>"$values"
            done
    done
done

# The table and the summary. Goals keep the order in which they were first printed; a goal
# missing from a run or with a value that is no number counts as missed.
status=0
awk -F'\t' -v runs="$runs" -v failed="$failed" '
function isnumber(text) { return text ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ }
function median(list, n,    i, j, t, a) {
    for (i = 1; i <= n; ++i) a[i] = list[i]
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
$3 == "FAILED" { failures[$1] = failures[$1] " " $2; next }
{
    if (!($1 in limit)) { order[++goals] = $1; limit[$1] = $4 }
    value[$1, $2] = $3
    # The median keeps as many decimals as the values of its goal (at least two).
    places = index($3, ".") ? length($3) - index($3, ".") : 0
    if (!($1 in decimals) || places > decimals[$1]) decimals[$1] = places
}
END {
    met = 0
    header = ""
    for (r = 1; r <= runs; ++r) header = header sprintf(" %8s", "run " r)
    if (goals > 0) printf "%-60s%s   %15s   %s\n", "goal", header, "median", "limit"
    for (g = 1; g <= goals; ++g) {
        name = order[g]
        n = 0; bad = 0; line = ""
        for (r = 1; r <= runs; ++r) {
            if ((name, r) in value) {
                v = value[name, r]
                line = line sprintf(" %8s", v)
                if (isnumber(v)) list[++n] = v + 0; else bad = 1
            } else {
                line = line sprintf(" %8s", "-")
                bad = 1
            }
        }
        m = n > 0 ? median(list, n) : 0
        ok = !bad && isnumber(limit[name]) && m <= limit[name] + 0
        met += ok
        medianText[name] = n > 0 && !bad ? sprintf("%.*f", decimals[name] > 2 ? decimals[name] : 2, m) : "missing"
        printf "%-60s%s   %15s   %s%s\n", name, line, medianText[name], limit[name], ok ? "" : "   MISSED"
    }
    for (bench in failures) printf "%s failed in run%s\n", bench, failures[bench]
    print ""
    for (g = 1; g <= goals; ++g)
        printf "goal %s: %s (at most %s)\n", order[g], medianText[order[g]], limit[order[g]]
    printf "%d of %d goals met at the median\n", met, goals
    exit (met == goals && !failed) ? 0 : 1
}' "$values" || status=$?
exit "$status"
