#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-sanitize (or $SANITIZE_BUILD_DIR) and runs the unit, widget and system tests there
# (not the fuzz label: the fuzzer has its own sanitizer build, scripts/fuzz.sh). The system
# tests need root; without it they are skipped. Leak suppressions in tests/sanitizer cover system
# libraries only. Exits with ctest's status.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
echo "== sanitize: build ($build)"
BUILD_DIR="$build" "$root/scripts/build.sh" -DZARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZARN_BUILD_BENCH=OFF
# intercept_strndup=0: libxkbcommon-x11 hands strndup atom names that are not NUL-terminated
# within the checked length; the tests on a virtual display would stop in that library.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_strndup=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "== sanitize: tests"
# Each test has its own time limit (tests/CMakeLists.txt), so the run is bounded.
"$root/scripts/with-secret-store.sh" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE fuzz
echo "== sanitize: clean"
