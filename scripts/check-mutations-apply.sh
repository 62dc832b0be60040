#!/usr/bin/env bash
# Checks that every deliberate fault of tools/mutations/ still applies to this checkout
# (git apply --check), so the list cannot rot unnoticed while the code moves; each patch
# names the tests that must notice it. Quick: nothing is built. scripts/check-mutations.sh
# runs the faults themselves.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
stale=()
for patch in tools/mutations/*.patch; do
    grep -q '^Tests: ' "$patch" || { echo "$patch names no tests (a \"Tests: \" line)" >&2; stale+=("$patch"); continue; }
    git apply --check "$patch" 2>/dev/null || stale+=("$patch")
done
if [ ${#stale[@]} -gt 0 ]; then
    echo "Deliberate faults that no longer apply: ${stale[*]}" >&2
    echo "Make each the same one-line fault again on the code as it is now." >&2
    exit 1
fi
echo "every deliberate fault applies ($(ls tools/mutations/*.patch | wc -l) patches)"
