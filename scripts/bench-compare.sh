#!/usr/bin/env bash
# Compares two revisions on a window benchmark at the same moments of a shared machine: each
# is built in a worktree of its own, then their runs go in pairs, either one after the other
# with the order turning each pair (A B, B A, ...) or, with --side-by-side, both at once. Each
# run is as scripts/bench.sh runs it (X11 under Xvfb, the default log, namespaces of its own).
# Prints, for every figure, the two revisions' minimum / median / maximum and the median of
# the pairs' ratios B / A.
#   scripts/bench-compare.sh [--runs N] [--side-by-side] REV_A REV_B scale|mass_change [ARGUMENTS...]
#   e.g. scripts/bench-compare.sh --runs 6 --side-by-side 5137261 HEAD scale --servers 1000 --states other
# Needs root (namespaces). Builds into ./build/compare/ (or $BUILD_DIR/compare/), where the
# worktrees stay for the next comparison; after removing that folder, `git worktree prune`
# forgets them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${BUILD_DIR:-$root/build}/compare"
runs=5
together=0
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --side-by-side) together=1; shift ;;
        *) break ;;
    esac
done
[ $# -ge 3 ] || { echo "usage: $0 [--runs N] [--side-by-side] REV_A REV_B scale|mass_change [ARGUMENTS...]" >&2; exit 2; }
revA=$1 revB=$2 bench=$3
shift 3
case "$bench" in scale|mass_change) ;; *) echo "unknown benchmark: $bench" >&2; exit 2 ;; esac
if [ "$(id -u)" -ne 0 ]; then
    echo "bench-compare.sh needs root for its private namespaces" >&2
    exit 2
fi
"$root/scripts/install-deps.sh"

# A revision's benchmark program, built in its own worktree.
build_revision() {
    local sha tree
    sha=$(git -C "$root" rev-parse --short "$1^{commit}")
    tree="$work/$sha"
    if [ ! -d "$tree/src" ]; then
        mkdir -p "$tree"
        git -C "$root" worktree add --detach --force "$tree/src" "$sha" >/dev/null
    fi
    cmake -S "$tree/src" -B "$tree/build" -DZARN_BUILD_BENCH=ON -DZARN_BUILD_TESTS=ON >/dev/null
    cmake --build "$tree/build" -j"$(nproc)" --target "zarn_bench_$bench" >/dev/null
    echo "$tree/build/bench/zarn_bench_$bench"
}
programA=$(build_revision "$revA")
programB=$(build_revision "$revB")

one_run() {
    unshare --net --mount --ipc --fork --propagation private bash -c '
        set -e
        ip link set lo up
        mount -t tmpfs -o mode=1777 tmpfs /tmp
        mount -t tmpfs -o mode=1777 tmpfs /dev/shm
        exec env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$@"' bench "$@" 2>/dev/null
}

results="$work/$bench.pairs"
: >"$results"
echo "== $bench: A $revA, B $revB, $runs pairs $([ $together = 1 ] && echo side by side || echo in turn), $(nproc) cores"
for pair in $(seq 1 "$runs"); do
    outA="$work/run.A" outB="$work/run.B"
    if [ $together = 1 ]; then
        one_run "$programA" "$@" >"$outA" & a=$!
        one_run "$programB" "$@" >"$outB" & b=$!
        wait $a $b
    elif [ $((pair % 2)) = 1 ]; then
        one_run "$programA" "$@" >"$outA"; one_run "$programB" "$@" >"$outB"
    else
        one_run "$programB" "$@" >"$outB"; one_run "$programA" "$@" >"$outA"
    fi
    echo "-- pair $pair"
    sed "s/^/A $pair /" "$outA" >>"$results"
    sed "s/^/B $pair /" "$outB" >>"$results"
done

# Figure lines look like "  name:   value unit"; the last "-- " line names their group.
echo "== min / median / max of A, of B, and the median of B / A over the pairs"
awk '
    function median(list, n,    i, j, t) {
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && list[j - 1] > list[j]; --j) {
            t = list[j]; list[j] = list[j - 1]; list[j - 1] = t
        }
        return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
    }
    { side = $1; pair = $2; sub(/^[AB] [0-9]+ /, "") }
    /^-- / { group[side] = substr($0, 4); next }
    /^  .*: +[-0-9.]+ [^ ]+$/ {
        unit = $NF; value = $(NF - 1)
        name = $0; sub(/^  /, "", name); sub(/: +[-0-9.]+ [^ ]+$/, "", name)
        key = group[side] " | " name " (" unit ")"
        if (!(key in seen)) { seen[key] = 1; order[++keys] = key }
        values[key, side, pair] = value + 0
        if (pair > pairs) pairs = pair
    }
    END {
        for (k = 1; k <= keys; ++k) {
            key = order[k]; na = nb = nr = 0
            for (p = 1; p <= pairs; ++p) {
                if ((key, "A", p) in values) a[++na] = values[key, "A", p]
                if ((key, "B", p) in values) b[++nb] = values[key, "B", p]
                if (((key, "A", p) in values) && ((key, "B", p) in values) && values[key, "A", p] != 0)
                    r[++nr] = values[key, "B", p] / values[key, "A", p]
            }
            if (na == 0 || nb == 0) continue
            lineA = sprintf("%.2f / %.2f", min(a, na), median(a, na))
            printf "  %-60s A %s / %.2f   B ", key, lineA, max(a, na)
            printf "%.2f / %.2f / %.2f", min(b, nb), median(b, nb), max(b, nb)
            if (nr > 0) printf "   B/A %.3f", median(r, nr)
            printf "\n"
        }
    }
    function min(list, n,    i, m) { m = list[1]; for (i = 2; i <= n; ++i) if (list[i] < m) m = list[i]; return m }
    function max(list, n,    i, m) { m = list[1]; for (i = 2; i <= n; ++i) if (list[i] > m) m = list[i]; return m }
' "$results"
