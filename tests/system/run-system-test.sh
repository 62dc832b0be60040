#!/bin/bash
# One system test in private network namespaces:
#   run-system-test.sh road|force|cli|hub|ending EMULATOR TEST_PROGRAM REPO_ROOT
# Makes a servers namespace with the emulator's servers and one computer (road, cli, hub,
# ending) or two (force), runs the test program on each computer against the real network
# (ending: on a virtual display of the computer's own),
# then removes everything and fails when anything is left behind.
# Exit 77 (skipped) without root.
set -u
scenario=$1 emulator=$2 program=$3 repo=$4

. "$repo/tools/netns-lib.sh"
if ! zarn_netns_require_root; then
    echo "system test skipped"
    exit 77
fi

case $scenario in
    road) computers=1; servers="198.18.0.2 198.18.0.3 198.18.0.4" ;;
    force) computers=2; servers="198.18.0.5" ;;
    cli) computers=1; servers="198.18.0.6 198.18.0.7 198.18.0.8" ;;
    hub) computers=1; servers="198.18.0.9" ;;
    ending) computers=1; servers="198.18.0.10 198.18.0.11" ;;
    *) echo "unknown scenario $scenario" >&2; exit 2 ;;
esac

zarn_netns_setup "$computers" || { echo "namespace set-up failed" >&2; exit 1; }
run=$ZARN_RUN_DIR
mkdir -p "$run/sync"
for ip in $servers; do zarn_netns_add_server "$ip"; done

# The third road server keeps an account of its own, so the factory password is refused.
{
    echo '{"Servers": ['
    n=0
    for ip in $servers; do
        n=$((n + 1))
        [ $n -gt 1 ] && echo ','
        if [ $n = 3 ]; then
            printf '{"Address": "%s", "HostName": "PS-%s", "Accounts": {"admin": "another-password"}}' "$ip" "$n"
        else
            printf '{"Address": "%s", "HostName": "PS-%s"}' "$ip" "$n"
        fi
    done
    echo ']}'
} > "$run/servers.json"

zarn_netns_start_emulator "$emulator" "$run/servers.json" || exit 1

export ZARN_EMULATOR_CONTROL=$run/emulator.ctl ZARN_EMULATOR_LOG=$run/emulator.log
export ZARN_SYNC_DIR=$run/sync ZARN_SERVERS=$servers

# A computer runs the test program with a secret store of its own, at most 150 s (ending,
# which starts the program ten times on a display of its own: 280 s).
display=() limit=150
[ "$scenario" = ending ] && display=("$repo/tests/window/with-virtual-display.sh") limit=280
computer()
{
    local k=$1 name=$2
    shift 2
    ZARN_LOCAL_IP=${ZARN_CLIENT_IPS[k - 1]} zarn_netns_computer "$k" "$name" \
        env "$@" timeout -k 5 "$limit" "$repo/scripts/with-secret-store.sh" "${display[@]}" "$program" \
        > "$run/computer$k.out" 2>&1
}

status=0
case $scenario in
    road|cli|hub|ending)
        computer 1 PC-A || status=1
        ;;
    force)
        computer 1 PC-A ZARN_SYSTEM_ROLE=holder ZARN_OTHER_NAME=PC-B "ZARN_OTHER_IP=${ZARN_CLIENT_IPS[1]}" &
        holder=$!
        computer 2 PC-B ZARN_SYSTEM_ROLE=forcer ZARN_OTHER_NAME=PC-A "ZARN_OTHER_IP=${ZARN_CLIENT_IPS[0]}" &
        forcer=$!
        wait "$holder" || status=1
        wait "$forcer" || status=1
        ;;
esac

for k in $(seq 1 "$computers"); do
    echo "=== computer $k"
    cat "$run/computer$k.out"
done
if [ "$status" != 0 ]; then
    echo "=== emulator log (tail)"
    tail -n 60 "$run/emulator.log"
fi

zarn_netns_cleanup
zarn_netns_leftovers || status=1
[ "$ZARN_NETNS_SURVIVORS" = 0 ] || { echo "processes survived the clean-up" >&2; status=1; }
[ ! -e "$run" ] || { echo "run folder left behind: $run" >&2; status=1; }
exit "$status"
