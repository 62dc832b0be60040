#!/bin/bash
# Waits until a service owns its name on the session bus, at most 10 s:
#   scripts/wait-for-bus-name.sh NAME [PID]
# Exits 0 once NAME is owned, 1 when the time runs out or the service's process PID ends first.
set -u
name=$1
pid=${2:-}
for _ in $(seq 1 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$name" 2>/dev/null | grep -q 'boolean true'; then
        exit 0
    fi
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
        exit 1
    fi
    sleep 0.1
done
exit 1
