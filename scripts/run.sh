#!/usr/bin/env bash
# Builds and starts ZarnVirtualUSB.   --demo: with three emulated print servers (needs root).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"

if [ "${1:-}" = "--demo" ]; then
  exec "$root/tools/demo.sh" "$build"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display: starting on a virtual display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$build/ZarnVirtualUSB"
fi
exec "$build/ZarnVirtualUSB"
