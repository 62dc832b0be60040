#!/usr/bin/env bash
# The quick loop while developing: builds ./build (or $BUILD_DIR) and runs the ordinary
# tests side by side under a private secret store; no Windows check, no sanitizer build,
# no fuzzing (scripts/test.sh, which CI runs, does all of those too). Arguments go to
# ctest after the defaults, e.g.  scripts/quick-test.sh -R Window  or  -LE system -j4.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build" "$root/scripts/build.sh"
exec "$root/scripts/with-secret-store.sh" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
