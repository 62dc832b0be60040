#!/bin/bash
# Try the program without hardware: three virtual print servers and the real window.
#   sudo tools/demo.sh BUILD_DIR
# Servers (network 198.18.0.0/24, private to the demo):
#   198.18.0.2 PS-Front-Desk  free
#   198.18.0.3 PS-Accounts    held by the computer PC-ACCOUNTS for five minutes
#   198.18.0.4 PS-Lab         account admin, password "lab-password" (the factory one is refused)
# Where cupsd can run, a CUPS scheduler of the demo's own has one queue per server, named
# after it, each linked to its server; `lp -d PS-Front-Desk FILE` with the CUPS_SERVER the
# demo prints connects the printer, prints into a stand-in backend and gives it back.
# The window runs on this display, which must be a local X server (tools/screenshot.sh
# uses a virtual one). Everything goes away when the window closes or on Ctrl-C.
# Sourced (by tools/screenshot.sh) it only defines the zarn_demo_* functions.

ZARN_DEMO_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$ZARN_DEMO_TOOLS/netns-lib.sh"

ZARN_DEMO_FREE=198.18.0.2
ZARN_DEMO_HELD=198.18.0.3
ZARN_DEMO_LOCKED=198.18.0.4

# Checks BUILD_DIR and sets ZARN_DEMO_PROGRAM, ZARN_DEMO_EMULATOR, ZARN_DEMO_OTHER.
zarn_demo_find_programs()
{
    local build
    build=$(cd "$1" 2>/dev/null && pwd) || { echo "no build folder $1" >&2; return 1; }
    ZARN_DEMO_PROGRAM=$build/ZarnVirtualUSB
    ZARN_DEMO_EMULATOR=$build/tools/emulator/zarn-print-server-emulator
    ZARN_DEMO_OTHER=$build/tests/system/zarn-other-computer
    local file
    for file in "$ZARN_DEMO_PROGRAM" "$ZARN_DEMO_EMULATOR" "$ZARN_DEMO_OTHER"; do
        if [ ! -x "$file" ]; then
            echo "missing $file: build first (cmake --build $build; tests enabled)" >&2
            return 1
        fi
    done
}

# Namespaces for the user's computer (1) and PC-ACCOUNTS (2), the servers, and the hold.
zarn_demo_start_servers()
{
    zarn_netns_setup 2 || return 1
    local ip
    for ip in "$ZARN_DEMO_FREE" "$ZARN_DEMO_HELD" "$ZARN_DEMO_LOCKED"; do
        zarn_netns_add_server "$ip" || return 1
    done
    cat > "$ZARN_RUN_DIR/servers.json" <<EOF
{"Servers": [
  {"Address": "$ZARN_DEMO_FREE", "HostName": "PS-Front-Desk", "Product": "Laser Printer P1"},
  {"Address": "$ZARN_DEMO_HELD", "HostName": "PS-Accounts", "Product": "Label Printer L2"},
  {"Address": "$ZARN_DEMO_LOCKED", "HostName": "PS-Lab", "Product": "Photo Printer C3",
   "Accounts": {"admin": "lab-password"}}
]}
EOF
    zarn_netns_start_emulator "$ZARN_DEMO_EMULATOR" "$ZARN_RUN_DIR/servers.json" || return 1
    # The other computer takes its printer before this one starts looking.
    zarn_netns_computer 2 PC-ACCOUNTS "$ZARN_DEMO_OTHER" "$ZARN_DEMO_HELD" "${ZARN_CLIENT_IPS[1]}" 300
}

ZARN_DEMO_SERVERS="$ZARN_DEMO_FREE PS-Front-Desk|$ZARN_DEMO_HELD PS-Accounts|$ZARN_DEMO_LOCKED PS-Lab"
# Seconds a printer taken for print jobs stays after the last one, shorter than the
# program's default so the demo shows it given back soon.
ZARN_DEMO_LINGER=20

# Writes a settings file with the three servers as the user would have added them; with
# "linked", each is linked to the print queue of its name. Without a password key each
# uses the factory password, which PS-Lab refuses.
zarn_demo_write_servers()
{
    local file=$1 linked=${2:-} entry ip name
    mkdir -p "$(dirname "$file")"
    {
        local IFS='|'
        for entry in $ZARN_DEMO_SERVERS; do
            IFS=' ' read -r ip name <<< "$entry"
            printf '[%s]\nuserName=admin\ndevice=%s\nip=%s\ntime=500\n' "$ip" "$name" "$ip"
            [ "$linked" = linked ] && printf 'printQueue=%s\n' "$name"
            printf '\n'
        done
        printf '[Settings]\nlanguage=0\n'
        [ "$linked" = linked ] && printf 'printLinger=%s\n' "$ZARN_DEMO_LINGER"
    } > "$file"
}

# A CUPS scheduler of the demo's own on the user's computer (its network namespace, its
# own configuration, spool and socket in the run folder), with a raw queue per server
# printing into the stand-in backend. Sets ZARN_DEMO_CUPS_SERVER (the socket for
# CUPS_SERVER) and ZARN_DEMO_PRINTED (where printed jobs land); fails, saying why, where
# cupsd cannot run. The backend prints once a server's device is attached to the address
# given (the user's computer by default).
zarn_demo_start_cups()
{
    local computer=${1:-${ZARN_CLIENT_IPS[0]}}
    local tool
    for tool in cupsd lpadmin lpstat python3; do
        if ! command -v "$tool" >/dev/null; then
            echo "no $tool (Debian packages cups-daemon, cups-client): the demo has no print queues" >&2
            return 1
        fi
    done
    local dir="$ZARN_RUN_DIR/cups"
    "$ZARN_DEMO_TOOLS/printing/private-cupsd-files.sh" "$dir" "$ZARN_RUN_DIR/emulator.ctl" "$computer" || return 1
    ip netns exec "${ZARN_NS_CLIENTS[0]}" cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
        < /dev/null > "$dir/log/cupsd.out" 2>&1 &
    ZARN_NETNS_PIDS+=($!)
    local _ entry ip name
    for _ in $(seq 1 100); do
        CUPS_SERVER="$dir/cups.sock" lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.1
    done
    if ! CUPS_SERVER="$dir/cups.sock" lpstat -r 2>/dev/null | grep -q "is running"; then
        echo "the demo's cupsd did not start: the demo has no print queues" >&2
        tail -n 5 "$dir/log/error_log" "$dir/log/cupsd.out" >&2 2>/dev/null
        return 1
    fi
    local IFS='|'
    for entry in $ZARN_DEMO_SERVERS; do
        IFS=' ' read -r ip name <<< "$entry"
        CUPS_SERVER="$dir/cups.sock" lpadmin -p "$name" -E -v "standin://$ip" || return 1
    done
    ZARN_DEMO_CUPS_SERVER="$dir/cups.sock"
    ZARN_DEMO_PRINTED="$dir/records"
}

# Runs CMD on the user's computer with DISPLAY set: this display when it is a local
# X server, else an Xvfb of the computer's own (its private /tmp holds the socket).
zarn_demo_on_display()
{
    local home="$ZARN_RUN_DIR/computer1/home"
    if [ -n "${DISPLAY:-}" ] && [[ $DISPLAY == :* ]]; then
        if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
            cp "$XAUTHORITY" "$home/.Xauthority"
        elif [ -r "${HOME:-/root}/.Xauthority" ]; then
            cp "$HOME/.Xauthority" "$home/.Xauthority"
        fi
        XAUTHORITY="$home/.Xauthority" ZARN_SHARE_X11=1 zarn_netns_computer 1 DEMO-PC "$@"
    else
        if [ -n "${DISPLAY:-}" ]; then
            echo "DISPLAY=$DISPLAY is not a local X server; using a virtual display" >&2
        fi
        if ! command -v Xvfb >/dev/null; then
            echo "no DISPLAY and no Xvfb (Debian package xvfb)" >&2
            return 1
        fi
        zarn_netns_computer 1 DEMO-PC bash -c '
            Xvfb :1 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
            for _ in $(seq 1 50); do [ -S /tmp/.X11-unix/X1 ] && break; sleep 0.1; done
            DISPLAY=:1 exec "$@"' zarn-display "$@"
    fi
}

zarn_demo_main()
{
    if [ $# -ne 1 ]; then
        echo "usage: sudo $0 BUILD_DIR" >&2
        exit 2
    fi
    if ! zarn_netns_require_root; then
        echo "The demo makes private network namespaces for its servers; run it as root:" >&2
        echo "  sudo $0 $1" >&2
        exit 1
    fi
    if [ -z "${DISPLAY:-}" ] || [[ $DISPLAY != :* ]]; then
        echo "The demo shows its window on this computer's desktop (a local X display, DISPLAY=:N);" >&2
        echo "here DISPLAY is ${DISPLAY:-not set}. Start it from a terminal of your desktop session." >&2
        echo "Without a desktop, a picture of the demo window on a virtual display:" >&2
        echo "  tools/screenshot.sh $1 demo.png" >&2
        exit 1
    fi
    zarn_demo_find_programs "$1" || exit 1
    zarn_demo_start_servers || exit 1
    local program=("$ZARN_DEMO_TOOLS/with-notification-service.sh" "$ZARN_DEMO_PROGRAM")
    if zarn_demo_start_cups; then
        # The servers come added and linked; the settings file is put where the program
        # looks for it inside its private secret store's session.
        zarn_demo_write_servers "$ZARN_RUN_DIR/config.ini" linked
        program=(bash -c 'config=${XDG_DATA_HOME:-$HOME/.local/share}/ZarnVirtualUSB/Resource/config.ini
            mkdir -p "${config%/*}" && cp "$0" "$config" && exec "$@"' "$ZARN_RUN_DIR/config.ini" "${program[@]}")
        export CUPS_SERVER=$ZARN_DEMO_CUPS_SERVER
        cat <<EOF
Print queues ready (a CUPS scheduler of the demo's own): PS-Front-Desk, PS-Accounts, PS-Lab,
each linked to its server, which the window lists already. From another terminal:
  CUPS_SERVER=$ZARN_DEMO_CUPS_SERVER lp -d PS-Front-Desk /etc/hostname
The row says "Printing…", the job lands in $ZARN_DEMO_PRINTED, and the printer is given
back $ZARN_DEMO_LINGER seconds after the last job. PS-Accounts waits for PC-ACCOUNTS; PS-Lab
needs its password first.
EOF
    fi
    cat <<EOF
Demo network ready. In the window, press Add, wait for the search, and pick a server:
  $ZARN_DEMO_FREE  PS-Front-Desk  free: Connect takes it, Disconnect gives it back
  $ZARN_DEMO_HELD  PS-Accounts    held by PC-ACCOUNTS for five minutes: Forced Disconnect
  $ZARN_DEMO_LOCKED  PS-Lab         password "lab-password" (double-click the row to change it)
Close the window or press Ctrl-C to end the demo.
EOF
    # The demo's private session bus cannot reach the desktop's notification service: one
    # runs inside it, so the hold notices show as on a desktop.
    zarn_demo_on_display "$ZARN_DEMO_TOOLS/../scripts/with-secret-store.sh" "${program[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    zarn_demo_main "$@"
fi
