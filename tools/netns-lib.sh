# Network namespaces for whole-road runs of the program against the print-server emulator.
# Source it from bash:  . tools/netns-lib.sh
#
#   zarn_netns_require_root          true when we may make namespaces; else prints why
#   zarn_netns_setup CLIENTS         a servers namespace with a bridge and CLIENTS client
#                                    namespaces ("computers"), each joined to it by a veth pair
#   zarn_netns_add_server IP         one more server address on the bridge (198.18.0.x)
#   zarn_netns_servers CMD...        runs CMD in the servers namespace, in the background
#   zarn_netns_start_emulator EMULATOR CONFIG
#                                    the print-server emulator with CONFIG in the servers namespace,
#                                    control socket $ZARN_RUN_DIR/emulator.ctl, datagram log
#                                    $ZARN_RUN_DIR/emulator.log; fails unless READY within 10 s
#   zarn_netns_computer K NAME CMD...
#                                    runs CMD on computer K (1-based) in the foreground: its own
#                                    network, mount, IPC and host-name namespaces, a private /tmp
#                                    (tmpfs), HOME=$ZARN_RUN_DIR/computerK/home, host name NAME
#   zarn_netns_cleanup               kills every process in our namespaces, deletes them and the
#                                    run folder; zarn_netns_setup installs it as the EXIT trap;
#                                    sets ZARN_NETNS_SURVIVORS=1 when a process outlived SIGKILL
#   zarn_netns_leftovers             prints and fails when a namespace of this run is still there
#
# Addresses come from 198.18.0.0/24, a test range; nothing is routed out of the namespaces.
# Names carry a random run id, so parallel runs and leftovers of a killed run never clash.
# After setup: ZARN_RUN_ID, ZARN_RUN_DIR, ZARN_NS_SERVERS, ZARN_NS_CLIENTS (array),
# ZARN_CLIENT_IPS (array, index 0 is computer 1).
# Set ZARN_SHARE_X11=1 before zarn_netns_computer to keep the X server's sockets visible
# in the private /tmp (the demo on the real display).

ZARN_SUBNET_PREFIX=198.18.0
ZARN_NETNS_LIB_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZARN_BRIDGE_IP=$ZARN_SUBNET_PREFIX.1
ZARN_NS_CLIENTS=()
ZARN_CLIENT_IPS=()
ZARN_NETNS_PIDS=()

zarn_netns_require_root()
{
    if [ "$(id -u)" != 0 ]; then
        echo "needs root: network namespaces (ip netns) can only be made by root" >&2
        return 1
    fi
    local tool
    for tool in ip unshare mount; do
        if ! command -v "$tool" >/dev/null; then
            echo "needs $tool (Debian packages iproute2, util-linux, mount)" >&2
            return 1
        fi
    done
    if ! ip netns add "zarn-probe-$$" 2>/dev/null; then
        echo "cannot make network namespaces here (no CAP_SYS_ADMIN?)" >&2
        return 1
    fi
    ip netns del "zarn-probe-$$"
}

zarn_netns_setup()
{
    local clients=$1 k ns veth
    ZARN_RUN_ID=$(od -An -N3 -tx1 /dev/urandom | tr -d ' \n')
    # Not below /tmp: every computer gets a private /tmp and must still reach this folder.
    ZARN_RUN_DIR=$(mktemp -d "/var/tmp/zarn-netns-$ZARN_RUN_ID.XXXXXX") || return 1
    chmod 755 "$ZARN_RUN_DIR"
    ZARN_NS_SERVERS="zarn-$ZARN_RUN_ID-srv"
    trap zarn_netns_cleanup EXIT
    trap 'exit 130' INT TERM HUP

    ip netns add "$ZARN_NS_SERVERS" || return 1
    ip -n "$ZARN_NS_SERVERS" link set lo up
    ip -n "$ZARN_NS_SERVERS" link add br0 type bridge forward_delay 0 stp_state 0 || return 1
    ip -n "$ZARN_NS_SERVERS" addr add "$ZARN_BRIDGE_IP/24" brd + dev br0
    ip -n "$ZARN_NS_SERVERS" link set br0 up

    for k in $(seq 1 "$clients"); do
        ns="zarn-$ZARN_RUN_ID-c$k"
        veth="zc$k"
        ip netns add "$ns" || return 1
        ZARN_NS_CLIENTS+=("$ns")
        ZARN_CLIENT_IPS+=("$ZARN_SUBNET_PREFIX.$((100 + k))")
        ip -n "$ns" link set lo up
        ip -n "$ZARN_NS_SERVERS" link add "$veth" type veth peer name eth0 netns "$ns" || return 1
        ip -n "$ZARN_NS_SERVERS" link set "$veth" master br0 up
        ip -n "$ns" addr add "${ZARN_CLIENT_IPS[k - 1]}/24" brd + dev eth0
        ip -n "$ns" link set eth0 up
        mkdir -p "$ZARN_RUN_DIR/computer$k/home"
    done
}

zarn_netns_add_server()
{
    ip -n "$ZARN_NS_SERVERS" addr add "$1/24" brd + dev br0
}

zarn_netns_servers()
{
    ip netns exec "$ZARN_NS_SERVERS" "$@" &
    ZARN_NETNS_PIDS+=($!)
}

zarn_netns_start_emulator()
{
    local emulator=$1 config=$2
    zarn_netns_servers "$emulator" --config "$config" --control-socket "$ZARN_RUN_DIR/emulator.ctl" \
        < /dev/null > "$ZARN_RUN_DIR/emulator.out" 2> "$ZARN_RUN_DIR/emulator.log"
    local _
    for _ in $(seq 1 100); do
        grep -q '^READY' "$ZARN_RUN_DIR/emulator.out" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "the print-server emulator did not start:" >&2
    cat "$ZARN_RUN_DIR/emulator.log" >&2
    return 1
}

zarn_netns_computer()
{
    local k=$1 name=$2
    shift 2
    local ns=${ZARN_NS_CLIENTS[k - 1]} home="$ZARN_RUN_DIR/computer$k/home"
    # The private /tmp hides the host's. What this computer needs from there stays
    # visible through bind mounts: the folders below /tmp that hold the repository or
    # any path on the command line (a checkout or build under /tmp), and the X sockets.
    local hosttmp="$ZARN_RUN_DIR/computer$k/hosttmp" keep="" path top
    mkdir -p "$hosttmp"
    for path in "$ZARN_NETNS_LIB_ROOT" "$@"; do
        case "$path" in
            /tmp/?*) top=${path#/tmp/}; top=${top%%/*}; keep="$keep $top" ;;
        esac
    done
    if [ "${ZARN_SHARE_X11:-0}" = 1 ] && [ -d /tmp/.X11-unix ]; then
        keep="$keep .X11-unix"
    fi
    HOME="$home" ZARN_HOST_TMP="$hosttmp" ZARN_TMP_KEEP="$keep" ip netns exec "$ns" \
        unshare --mount --ipc --uts --propagation private \
        bash -c '
            set -e
            name=$1; shift
            mount --bind /tmp "$ZARN_HOST_TMP"
            mount -t tmpfs -o mode=1777,size=256m zarn-tmp /tmp
            for entry in $ZARN_TMP_KEEP; do
                [ -d /tmp/"$entry" ] && continue
                mkdir -p /tmp/"$entry" && mount --bind "$ZARN_HOST_TMP/$entry" /tmp/"$entry"
            done
            unset ZARN_HOST_TMP ZARN_TMP_KEEP
            hostname "$name"
            cd "$HOME"
            exec "$@"' zarn-computer "$name" "$@"
}

zarn_netns_cleanup()
{
    local ns pid pids round
    trap - EXIT
    ZARN_NETNS_SURVIVORS=0
    for ns in "${ZARN_NS_CLIENTS[@]}" "$ZARN_NS_SERVERS"; do
        [ -n "$ns" ] || continue
        # Every process in our namespaces is one this run started (or a child of one).
        for round in TERM TERM KILL; do
            pids=$(ip netns pids "$ns" 2>/dev/null)
            [ -n "$pids" ] || break
            for pid in $pids; do kill -"$round" "$pid" 2>/dev/null; done
            sleep 0.5
        done
        [ -z "$(ip netns pids "$ns" 2>/dev/null)" ] || ZARN_NETNS_SURVIVORS=1
    done
    for pid in "${ZARN_NETNS_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    for ns in "${ZARN_NS_CLIENTS[@]}" "$ZARN_NS_SERVERS"; do
        [ -n "$ns" ] && ip netns del "$ns" 2>/dev/null
    done
    if [ -n "${ZARN_RUN_DIR:-}" ] && [ -d "$ZARN_RUN_DIR" ]; then
        rm -rf "$ZARN_RUN_DIR"
    fi
}

zarn_netns_leftovers()
{
    local left
    left=$(ip netns list | grep -F "zarn-$ZARN_RUN_ID-")
    if [ -n "$left" ]; then
        echo "namespaces left behind: $left" >&2
        return 1
    fi
}
