#!/usr/bin/env bash
# Builds the receive-path fuzzer with clang (libFuzzer, ASan, UBSan) into ./build-fuzz
# (or $FUZZ_BUILD_DIR) and runs it for SECONDS (default 30) from the committed seeds in
# tests/fuzz/corpus. New inputs go to the build folder; a crash leaves its input in
# <build>/artifacts and makes the script fail.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-30}"
case "$seconds" in
    ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

echo "== fuzz: build ($build)"
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZARN_FUZZ=ON -DZARN_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_receive_path

work="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "== fuzz: run for ${seconds}s"
# Leaks are left to the sanitizer run of the tests: Qt keeps allocations for the life of the process.
if "$build/tests/fuzz/fuzz_receive_path" "$work" "$root/tests/fuzz/corpus" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 >"$build/fuzz.log" 2>&1; then
    tail -n 12 "$build/fuzz.log"
    echo "== fuzz: no failure in ${seconds}s"
else
    status=$?
    tail -n 60 "$build/fuzz.log"
    echo "== fuzz: FAILED (status $status); inputs in $artifacts:" >&2
    ls -1 "$artifacts" >&2
    exit 1
fi
