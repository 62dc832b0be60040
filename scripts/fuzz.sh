#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, ASan, UBSan) into ./build-fuzz (or $FUZZ_BUILD_DIR)
# and runs them one after another from their committed seeds, SECONDS in all (default 30):
# half for the receive path (seeds in tests/fuzz/corpus), the other half shared evenly by the
# parsers of the other outside input (seeds in tests/fuzz/corpus-parsers/<name>), at least
# 2 s each. New inputs go to the build folder; a crash leaves its input in
# <build>/artifacts/<fuzzer> and makes the script fail.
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
# Fuzzer target, then its seed folder below tests/fuzz.
fuzzers=(
    "fuzz_receive_path corpus"
    "fuzz_client_commands corpus-parsers/client-commands"
    "fuzz_hub_lines corpus-parsers/hub-lines"
    "fuzz_channel_replies corpus-parsers/channel-replies"
    "fuzz_settings_file corpus-parsers/settings-file"
    "fuzz_stored_passwords corpus-parsers/stored-passwords"
    "fuzz_server_address corpus-parsers/server-address"
)
targets=()
for entry in "${fuzzers[@]}"; do targets+=("${entry%% *}"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
others=$(( ${#fuzzers[@]} - 1 ))
share=$(( seconds / 2 / others ))
[ "$share" -ge 2 ] || share=2
main=$(( seconds - share * others ))
[ "$main" -ge 2 ] || main=2
for entry in "${fuzzers[@]}"; do
    target=${entry%% *} seeds=${entry#* }
    time=$share
    [ "$target" = fuzz_receive_path ] && time=$main
    work="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    log="$build/$target.log"
    mkdir -p "$work" "$artifacts"
    echo "== fuzz: $target for ${time}s"
    # Leaks are left to the sanitizer run of the tests: Qt keeps allocations for the life of the process.
    if "$build/tests/fuzz/$target" "$work" "$root/tests/fuzz/$seeds" \
            -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
            -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1; then
        grep -E '^#[0-9]+.*DONE|stat::number_of_executed_units' "$log" | tail -n 2
    else
        status=$?
        tail -n 60 "$log"
        echo "== fuzz: $target FAILED (status $status); inputs in $artifacts:" >&2
        ls -1 "$artifacts" >&2
        exit 1
    fi
done
echo "== fuzz: no failure in ${seconds}s"
