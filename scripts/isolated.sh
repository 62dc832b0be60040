#!/usr/bin/env bash
# Runs a command (one test program) in network, mount and IPC namespaces of its own:
# loopback only, a private /tmp and /dev/shm. Tests that bind the program's fixed ports
# (7777, 7778, 7575), use the USB client's fixed channel paths (/tmp/vhclient*), take
# the single-instance key or the window's command socket (in a runtime folder of its own
# here) then never meet another test or another run on the machine, so CTest may run them
# side by side.
#   scripts/isolated.sh COMMAND [ARGS...]
# Needs root; without it (or where namespaces cannot be made) it says so and exits 77,
# which CTest counts as a skipped test. When the caller runs under the private secret
# store of scripts/with-secret-store.sh, the command gets a private store of its own
# inside (the caller's bus lives in the hidden /tmp).
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
skip=77

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

if [ "${ZARN_ISOLATED_INNER:-}" = 1 ]; then
    unset ZARN_ISOLATED_INNER
    set -e
    ip link set lo up
    # What the command needs from the host's /tmp stays visible: the folders right below
    # /tmp that hold the checkout, the working folder or a path on the command line
    # (a clone or build below /tmp).
    keep=""
    for path in "$root" "$PWD" "$@"; do
        case "$path" in
            /tmp/?*) top=${path#/tmp/}; keep="$keep ${top%%/*}" ;;
        esac
    done
    mount -t tmpfs -o mode=1777 zarn-shm /dev/shm
    mkdir /dev/shm/host-tmp
    mount --bind /tmp /dev/shm/host-tmp
    mount -t tmpfs -o mode=1777 zarn-tmp /tmp
    for entry in $keep; do
        if [ -d "/dev/shm/host-tmp/$entry" ] && [ ! -d "/tmp/$entry" ]; then
            mkdir "/tmp/$entry"
            mount --bind "/dev/shm/host-tmp/$entry" "/tmp/$entry"
        fi
    done
    umount -l /dev/shm/host-tmp
    rmdir /dev/shm/host-tmp
    # Tests may change this network (add interfaces, say) only when they know it is private.
    export ZARN_PRIVATE_NETWORK=1
    # The runtime folder holds the window's command socket: one of its own as well.
    export XDG_RUNTIME_DIR=/tmp/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    cd "$PWD"
    set +e
    if [ "${ZARN_PRIVATE_SECRET_STORE:-}" = 1 ]; then
        unset ZARN_PRIVATE_SECRET_STORE DBUS_SESSION_BUS_ADDRESS
        exec "$root/scripts/with-secret-store.sh" "$@"
    fi
    exec "$@"
fi

if [ "$(id -u)" != 0 ]; then
    echo "SKIPPED: this test binds fixed ports or paths and runs only in private namespaces," \
         "which need root (run the tests as root, e.g. sudo)" >&2
    exit "$skip"
fi
for tool in unshare ip mount; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: needs $tool (Debian packages util-linux, iproute2, mount)" >&2
        exit "$skip"
    fi
done
if ! unshare --net --mount --ipc true 2>/dev/null; then
    echo "SKIPPED: cannot make network, mount and IPC namespaces here (no CAP_SYS_ADMIN?)" >&2
    exit "$skip"
fi
ZARN_ISOLATED_INNER=1 exec unshare --net --mount --ipc --fork --propagation private "$0" "$@"
