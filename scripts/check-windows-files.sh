#!/usr/bin/env bash
# Syntax-checks every Windows-only source (*_win.cpp) with the mingw-w64 cross compiler.
# Prints each file with ok or FAIL; exits non-zero when any file fails.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
compiler="${MINGW_CXX:-x86_64-w64-mingw32-g++}"
if ! command -v "$compiler" >/dev/null; then
  echo "missing $compiler (Debian: g++-mingw-w64-x86-64)" >&2
  exit 2
fi

mapfile -d '' files < <(find "$root" -name '*_win.cpp' -not -path '*/build*/*' -not -path '*/.git/*' -print0 | sort -z)
if [ "${#files[@]}" -eq 0 ]; then
  echo "no *_win.cpp files found" >&2
  exit 1
fi

failed=0
for file in "${files[@]}"; do
  name="${file#"$root"/}"
  if output="$("$compiler" -std=c++17 -fsyntax-only -Wall -I"$root" "$file" 2>&1)"; then
    echo "ok   $name"
  else
    echo "FAIL $name"
    echo "$output" | sed 's/^/     /'
    failed=1
  fi
done
exit "$failed"
