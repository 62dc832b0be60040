#!/usr/bin/env bash
# Runs a window benchmark as the program ships: the real X11 platform under Xvfb (not
# offscreen), the program's default log (written to a file, as a user's terminal or
# journal would take it), in private network, mount and IPC namespaces (its USB client
# uses fixed channel paths), RUNS times; then the minimum, median and maximum of each
# figure over the runs.
#   scripts/bench.sh [--runs N] scale|mass_change [BENCH ARGUMENTS...]
#   e.g. scripts/bench.sh --runs 3 scale --servers 1000 --cycles 5
# Needs root (namespaces). Builds into ./build (or $BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
runs=3
if [ "${1:-}" = --runs ]; then runs=$2; shift 2; fi
bench=${1:?usage: $0 [--runs N] scale|mass_change [ARGUMENTS...]}
shift
case "$bench" in scale|mass_change) ;; *) echo "unknown benchmark: $bench" >&2; exit 2 ;; esac
if [ "$(id -u)" -ne 0 ]; then
    echo "bench.sh needs root for its private namespaces" >&2
    exit 2
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DZARN_BUILD_BENCH=ON -DZARN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "zarn_bench_$bench" >/dev/null

program="$build/bench/zarn_bench_$bench"
results="$build/bench-$bench.figures"
: >"$results"
echo "== $bench as shipped, $runs runs, $(nproc) cores: $0 --runs $runs $bench $*"
for run in $(seq 1 "$runs"); do
    log="$build/bench-$bench.run$run.log"
    echo "-- run $run (program log: $log)"
    unshare --net --mount --ipc --fork --propagation private bash -c '
        set -e
        ip link set lo up
        mount -t tmpfs -o mode=1777 tmpfs /tmp
        mount -t tmpfs -o mode=1777 tmpfs /dev/shm
        exec env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$@"' bench "$program" "$@" \
        2>"$log" | tee -a "$results"
done

# Figure lines look like "  name:   value unit"; the last "-- " line names their group.
echo "== over $runs runs: min / median / max"
awk '
    /^-- / { group = substr($0, 4); next }
    /^  .*: +[-0-9.]+ [^ ]+$/ {
        unit = $NF; value = $(NF - 1)
        name = $0; sub(/^  /, "", name); sub(/: +[-0-9.]+ [^ ]+$/, "", name)
        key = group " | " name " (" unit ")"
        if (!(key in count)) order[++keys] = key
        values[key, ++count[key]] = value
    }
    END {
        for (k = 1; k <= keys; ++k) {
            key = order[k]; n = count[key]
            for (i = 1; i <= n; ++i) sorted[i] = values[key, i] + 0
            for (i = 2; i <= n; ++i) for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
                t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
            }
            median = n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
            printf "  %-64s %9.2f / %9.2f / %9.2f\n", key, sorted[1], median, sorted[n]
        }
    }' "$results"
