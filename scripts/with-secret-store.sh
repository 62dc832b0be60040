#!/bin/bash
# Runs a command against a private, unlocked secret store:
#   scripts/with-secret-store.sh CMD [ARGS...]
# A session bus of its own (dbus-run-session) and a real gnome-keyring-daemon
# whose keyrings live in a temporary HOME, so the user's keyring is never
# touched. Exits with the command's status; the daemon and the folder go.
set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 CMD [ARGS...]" >&2
    exit 2
fi

# Inside the private bus: start the daemon, wait for it, run the command.
if [ "${ZARN_SECRET_STORE_INNER:-}" = 1 ]; then
    unset ZARN_SECRET_STORE_INNER
    printf '%s' "zarn-test-keyring" | \
        gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>"$HOME/keyring.log" &
    daemon=$!

    # The service is usable once it owns its bus name.
    if "$(dirname "$0")/wait-for-bus-name.sh" org.freedesktop.secrets "$daemon"; then
        # Tests that write secrets only do so when they know the store is this private one.
        export ZARN_PRIVATE_SECRET_STORE=1
    else
        echo "with-secret-store: the secret service did not start; see below" >&2
        cat "$HOME/keyring.log" >&2
    fi

    "$@"
    status=$?
    kill "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
    exit "$status"
fi

for tool in dbus-run-session gnome-keyring-daemon dbus-send; do
    if ! command -v "$tool" >/dev/null; then
        echo "with-secret-store: $tool is missing (Debian packages dbus-bin, gnome-keyring)" >&2
        exit 2
    fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/zarn-secret-store.XXXXXX") || exit 2
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"

# Resolve the command before HOME changes, so relative paths keep working.
HOME="$root/home" \
XDG_DATA_HOME="$root/data" \
XDG_CONFIG_HOME="$root/config" \
XDG_CACHE_HOME="$root/cache" \
XDG_RUNTIME_DIR="$root/runtime" \
ZARN_SECRET_STORE_INNER=1 \
    dbus-run-session -- "$0" "$@"
