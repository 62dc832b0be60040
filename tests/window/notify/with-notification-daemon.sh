#!/bin/bash
# Runs a command on a private session bus served by a real notification service (Debian's
# notification-daemon, drawing on a virtual display of its own; or the program named by
# ZARN_NOTIFY_SERVICE); every call made to the service is recorded by dbus-monitor in the
# file named by ZARN_NOTIFY_LOG.
#   with-notification-daemon.sh CMD [ARGS...]
# Exits 77 (skipped) when the service or Xvfb is not installed.
set -u
daemon=${ZARN_NOTIFY_SERVICE:-/usr/lib/notification-daemon/notification-daemon}

if [ "${ZARN_NOTIFY_INNER:-}" = 1 ]; then
    unset ZARN_NOTIFY_INNER
    "$daemon" >/dev/null 2>&1 &
    service=$!
    if ! "$(dirname "$0")/../../../scripts/wait-for-bus-name.sh" org.freedesktop.Notifications "$service"; then
        echo "with-notification-daemon: the notification service did not start" >&2
        kill "$service" 2>/dev/null
        exit 1
    fi
    dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" >"$ZARN_NOTIFY_LOG" 2>/dev/null &
    monitor=$!
    sleep 0.3
    "$@"
    status=$?
    kill "$monitor" "$service" 2>/dev/null
    wait "$monitor" "$service" 2>/dev/null
    exit $status
fi

if [ $# -eq 0 ]; then
    echo "usage: $0 CMD [ARGS...]" >&2
    exit 2
fi
for tool in "$daemon" dbus-run-session dbus-monitor; do
    if ! command -v "$tool" >/dev/null; then
        echo "with-notification-daemon: $tool is missing (scripts/install-deps.sh installs it); skipped" >&2
        exit 77
    fi
done

# The service draws its notifications on a virtual display.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZARN_NOTIFY_LOG="$work/notifications.log" ZARN_NOTIFY_INNER=1
"$(dirname "$0")/../with-virtual-display.sh" dbus-run-session -- "$0" "$@"
