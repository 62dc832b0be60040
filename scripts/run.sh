#!/usr/bin/env bash
# Builds and starts ZarnVirtualUSB.
#   scripts/run.sh          the program, on this desktop (or a virtual display without one)
#   scripts/run.sh --demo   with three emulated print servers; builds as this user, then runs the
#                           demo as root (directly, or through sudo), which its namespaces need
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/as-root.sh"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"

if [ "${1:-}" = "--demo" ]; then
  # sudo resets the environment: hand the demo this desktop's display and its key.
  display=()
  if [ -n "${DISPLAY:-}" ]; then
    display=(DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}")
  fi
  zarn_as_root "The demo (private network namespaces for its servers)" \
    env "${display[@]}" "$root/tools/demo.sh" "$build"
  exit
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/ZarnVirtualUSB"
fi

# No desktop: a virtual display nobody sees, with a key of its own, so that the user can still
# check that the program starts and take a picture of its window.
number=99
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
keys=$(mktemp -d)
trap 'rm -rf "$keys"' EXIT
cat <<EOF_MESSAGE
No desktop display here (DISPLAY and WAYLAND_DISPLAY are not set), so the window opens on the
virtual display :$number (Xvfb), which nobody sees. That is good for checking that the program
starts and for a picture of its window; from another terminal, as this user:
    XAUTHORITY=$keys/Xauthority import -display :$number -window root window.png
(the splash shows for five seconds, then the main window). To work with the window, run this
from a terminal on your desktop, or over ssh -X. Ctrl-C ends the program.
EOF_MESSAGE
xvfb-run -n "$number" -f "$keys/Xauthority" -s "-screen 0 1280x800x24" "$build/ZarnVirtualUSB"
