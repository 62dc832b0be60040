#!/usr/bin/env bash
# Soak run of the real window: 100 emulated servers, some flapping between states and
# silence, for MINUTES (default 10). Builds into ./build (or $BUILD_DIR) and fails when
# memory grows over 5 %, a stall exceeds 100 ms or the settings file lost anything.
#   scripts/soak.sh [MINUTES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
minutes="${1:-10}"
case "$minutes" in
    ''|*[!0-9.]*) echo "usage: $0 [MINUTES]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$build" -DZARN_BUILD_BENCH=ON -DZARN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarn_bench_soak >/dev/null
log="$build/soak.log"
echo "== soak: ${minutes} min, window log in $log"
QT_QPA_PLATFORM=offscreen "$build/bench/zarn_bench_soak" --minutes "$minutes" 2>"$log"
