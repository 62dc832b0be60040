#!/usr/bin/env bash
# Puts each deliberate fault of tools/mutations/ into a scratch copy of this checkout, one
# at a time, builds it and runs the tests the fault's "Tests:" line names (a ctest -R
# pattern); reports every fault that those tests still pass. A tool for finding weak
# tests, run on demand, not in CI; a fault that no longer applies is reported too.
#   scripts/check-mutations.sh [PATCH...]      (default: every tools/mutations/*.patch)
# The copy and its build go to $MUTATION_DIR (default: a new folder below /var/tmp,
# removed afterwards). Tests that need root are skipped without it, so run as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -gt 0 ]; then
    patches=("$@")
else
    patches=("$root"/tools/mutations/*.patch)
fi
for i in "${!patches[@]}"; do
    patches[i]=$(realpath "${patches[i]}")
done

if [ -n "${MUTATION_DIR:-}" ]; then
    scratch=$MUTATION_DIR
    mkdir -p "$scratch"
else
    scratch=$(mktemp -d /var/tmp/zarn-mutations.XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
fi
src="$scratch/src"
build="$scratch/build"
log="$scratch/log"
mkdir -p "$log"

tests_of() { sed -n 's/^Tests: //p' "$1" | head -n 1; }

run_tests() {
    "$root/scripts/with-secret-store.sh" ctest --test-dir "$build" --output-on-failure --timeout 180 -j4 -R "$1"
}

echo "== copy of the checkout: $src"
rm -rf "$src"
mkdir -p "$src"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$src"

echo "== build without any fault"
cmake -S "$src" -B "$build" -DZARN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >"$log/build.log" 2>&1 || { tail -n 30 "$log/build.log"; exit 1; }

# Each fault's tests must pass first, or a failure under the fault would prove nothing.
pattern=$(for patch in "${patches[@]}"; do tests_of "$patch"; done | sort -u | paste -sd'|')
echo "== the named tests without any fault: $pattern"
if ! run_tests "$pattern" >"$log/clean.log" 2>&1; then
    tail -n 40 "$log/clean.log"
    echo "== the tests fail without any fault; fix that first" >&2
    exit 1
fi

survivors=0
report=()
for patch in "${patches[@]}"; do
    name=$(basename "$patch" .patch)
    tests=$(tests_of "$patch")
    echo "== $name: $(head -n 1 "$patch")"
    if [ -z "$tests" ] || ! (cd "$src" && git apply "$patch"); then
        report+=("DOES NOT APPLY  $name")
        survivors=$((survivors + 1))
        continue
    fi
    if ! cmake --build "$build" -j"$(nproc)" >"$log/$name.build.log" 2>&1; then
        report+=("DOES NOT BUILD  $name (see $log/$name.build.log)")
        survivors=$((survivors + 1))
    elif run_tests "$tests" >"$log/$name.log" 2>&1; then
        report+=("NOT CAUGHT      $name: $tests still pass")
        survivors=$((survivors + 1))
    else
        # The test functions that failed, so a reader sees the fault was noticed where meant.
        failed=$(sed -n 's/^FAIL!  : \([^( ]*\).*/\1/p' "$log/$name.log" | sort -u | head -n 4 | paste -sd' ')
        report+=("caught          $name by ${failed:-a failing test (see $log/$name.log)}")
    fi
    (cd "$src" && git apply -R "$patch")
done

echo "== report"
printf '%s\n' "${report[@]}"
if [ "$survivors" -gt 0 ]; then
    echo "== $survivors of ${#patches[@]} faults not caught (logs in $log)" >&2
    [ -n "${MUTATION_DIR:-}" ] || trap - EXIT
    exit 1
fi
echo "== every fault caught"
