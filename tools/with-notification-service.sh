#!/bin/bash
# Runs a command with a notification service on its session bus: the one already there
# (the desktop's), else Debian's notification-daemon, started for the run on DISPLAY and
# ended with it. Without either the command runs as it is (the program then tells its news
# in boxes).
#   tools/with-notification-service.sh CMD [ARGS...]
set -u
daemon=/usr/lib/notification-daemon/notification-daemon
scripts=$(cd "$(dirname "$0")/../scripts" && pwd)

owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'
}

if owned || [ ! -x "$daemon" ] || [ -z "${DISPLAY:-}" ]; then
    owned || echo "no notification service on this session bus: the program's news come as boxes" >&2
    exec "$@"
fi
"$daemon" >/dev/null 2>&1 &
service=$!
"$scripts/wait-for-bus-name.sh" org.freedesktop.Notifications "$service" ||
    echo "the notification service did not start: the program's news come as boxes" >&2
"$@"
status=$?
kill "$service" 2>/dev/null
wait "$service" 2>/dev/null
exit "$status"
