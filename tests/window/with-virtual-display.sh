#!/bin/bash
# Runs a command with DISPLAY set to a virtual display of its own (Xvfb, 1600 x 900), for
# tests that need a real screen of a desktop's size or a program that draws on X.
#   with-virtual-display.sh CMD [ARGS...]
# Exits 77 (skipped) when Xvfb is not installed.
set -u
if [ $# -eq 0 ]; then
    echo "usage: $0 CMD [ARGS...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null; then
    echo "with-virtual-display: Xvfb is missing (scripts/install-deps.sh installs it); skipped" >&2
    exit 77
fi
work=$(mktemp -d)
# The display number Xvfb chose arrives on the descriptor it was given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "with-virtual-display: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
# In the sanitizer build: the X11 and GL libraries have no frame pointers, so only the slow
# unwinder gives the leak checker stacks its suppressions can match.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
fi
"$@"
