#!/usr/bin/env bash
# Log volume of the real program, as a user starts it, per two-second poll cycle with SERVERS
# added servers (default 1000) of the emulator: lines and bytes written to standard error while
# every server answers, and while every server answers random bytes.
#   bench/log-volume.sh [SERVERS] [CYCLES]
# BUILD_DIR selects the build (default ./build); ZARN_TRACE is passed on to the program.
# ZARN_LOG_VOLUME_READ_ONLY=1 makes the data folder read-only (and runs the program without
# root's override of file permissions) and prints the log file's size after each measure: it
# must stay at most 1 MiB.
# The program uses its fixed ports, so the run makes private network, mount and IPC namespaces
# of its own (needs root).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
servers="${1:-1000}"
cycles="${2:-5}"
case "$servers$cycles" in
    *[!0-9]*) echo "usage: $0 [SERVERS] [CYCLES]" >&2; exit 2 ;;
esac
if [ -z "${ZARN_LOG_VOLUME_INSIDE:-}" ]; then
    exec env ZARN_LOG_VOLUME_INSIDE=1 unshare --net --mount --ipc --fork --propagation private "$0" "$@"
fi
ip link set lo up
# The program skips loopback addresses: it speaks from an address of its own.
ip link add zarn0 type veth peer name zarn1
ip addr add 10.99.0.1/24 dev zarn0
ip link set zarn0 up
ip link set zarn1 up
mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -t tmpfs -o mode=1777 tmpfs /dev/shm

run=$(mktemp -d)
home=$run/home
config=$home/.local/share/ZarnVirtualUSB/Resource/config.ini
mkdir -p "$(dirname "$config")"
first=$(( (127 << 24) + (1 << 8) + 1 ))   # 127.0.1.1, the emulator's --range start
address() { local n=$1; echo "$((n >> 24 & 255)).$((n >> 16 & 255)).$((n >> 8 & 255)).$((n & 255))"; }
addresses=()
for ((i = 0; i < servers; i++)); do addresses+=("$(address $((first + i)))"); done
for ip in "${addresses[@]}"; do
    printf '[%s]\nuserName=admin\nip=%s\ndevice=PS-%s\ntime=500\n\n' "$ip" "$ip" "$ip"
done > "$config"

mkfifo "$run/control"
"$build/tools/emulator/zarn-print-server-emulator" --range "$(address $first)+$servers" --quiet \
    < "$run/control" > "$run/emulator.out" 2> "$run/emulator.err" &
emulator=$!
exec 3> "$run/control"
for _ in $(seq 100); do grep -q READY "$run/emulator.out" && break; sleep 0.1; done
grep -q READY "$run/emulator.out" || { echo "emulator did not start:"; cat "$run/emulator.err"; exit 1; }

log=$run/program.log
data=$home/.local/share/ZarnVirtualUSB
launcher=()
if [ -n "${ZARN_LOG_VOLUME_READ_ONLY:-}" ]; then
    : > "$data/ZarnVirtualUSB.log"
    chmod 0500 "$data"
    launcher=(setpriv --bounding-set=-dac_override,-dac_read_search)
fi
env -u QT_LOGGING_RULES HOME="$home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen \
    "${launcher[@]}" "$build/ZarnVirtualUSB" 2> "$log" &
program=$!
trap 'kill $program 2>/dev/null; echo quit >&3; wait $emulator 2>/dev/null; [ -z "${ZARN_LOG_VOLUME_KEEP:-}" ] || cp "$log" "$ZARN_LOG_VOLUME_KEEP"; rm -rf "$run"' EXIT

measure() {
    local label=$1 lines bytes
    lines=$(wc -l < "$log") bytes=$(wc -c < "$log")
    sleep $((2 * cycles))
    lines=$(( ($(wc -l < "$log") - lines) / cycles ))
    bytes=$(( ($(wc -c < "$log") - bytes) / cycles ))
    printf '  %-34s %9d lines %11d bytes per poll cycle\n' "$label:" "$lines" "$bytes"
    if [ -n "${ZARN_LOG_VOLUME_READ_ONLY:-}" ]; then
        printf '  %-34s %9d bytes, %s, %d line(s) saying it stopped\n' "log file in the read-only folder:" \
            "$(stat -c %s "$data/ZarnVirtualUSB.log")" \
            "$([ -e "$data/ZarnVirtualUSB.log.1" ] && echo "a .1 beside it" || echo "no .1")" \
            "$(grep -c "is no longer written" "$log")"
    fi
}

echo "log volume: $servers servers, $cycles cycles each, ZARN_TRACE=${ZARN_TRACE:-unset}, build $build"
echo "command: ${ZARN_LOG_VOLUME_READ_ONLY:+ZARN_LOG_VOLUME_READ_ONLY=1 }BUILD_DIR=$build $0 $servers $cycles"
sleep 20   # splash, start-up and the first logins
measure "servers answering"
for ip in "${addresses[@]}"; do echo "behaviour $ip garbage" >&3; done
sleep 3
measure "servers answering random bytes"
