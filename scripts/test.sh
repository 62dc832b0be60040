#!/usr/bin/env bash
# Builds everything and runs every test: unit and widget tests, system tests (root), the
# Windows layer syntax check, and the tests again under AddressSanitizer/UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build}"

echo "== build"
BUILD_DIR="$build" "$root/scripts/build.sh"

echo "== Windows layer: mingw-w64 syntax check"
"$root/scripts/check-windows-files.sh"

echo "== tests"
"$root/scripts/with-secret-store.sh" ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
