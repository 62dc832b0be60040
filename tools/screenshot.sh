#!/bin/bash
# The README picture: the demo's three servers already added, in their states (free,
# held by another computer, password refused), on a virtual display.
#   sudo tools/screenshot.sh BUILD_DIR OUT.png [printing]
# With "printing", PS-Front-Desk is taken for a print job and its row says "Printing…".
set -u
. "$(cd "$(dirname "$0")" && pwd)/demo.sh"

if [ $# -lt 2 ] || [ $# -gt 3 ] || { [ $# = 3 ] && [ "$3" != printing ]; }; then
    echo "usage: sudo $0 BUILD_DIR OUT.png [printing]" >&2
    exit 2
fi
build=$1 out=$2 mode=${3:-}
if ! zarn_netns_require_root; then
    echo "The screenshot uses the demo's private network namespaces; run it as root." >&2
    exit 1
fi
for tool in Xvfb import xwininfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "needs $tool (Debian packages xvfb, imagemagick, x11-utils)" >&2
        exit 1
    fi
done
zarn_demo_find_programs "$build" || exit 1
zarn_demo_start_servers || exit 1

# The three servers as the user would have added them. With "printing", each is linked to
# its queue of the demo's own scheduler, and a job sent to PS-Front-Desk once the window is
# up: its printer never appears to the stand-in backend (it waits for another address), so
# the row stays "Printing…" for the picture.
config="$ZARN_RUN_DIR/computer1/home/.local/share/ZarnVirtualUSB/Resource/config.ini"
if [ "$mode" = printing ]; then
    zarn_demo_start_cups 198.18.0.250 || exit 1
    export CUPS_SERVER=$ZARN_DEMO_CUPS_SERVER
    zarn_demo_write_servers "$config" linked
else
    zarn_demo_write_servers "$config"
fi

shot="$ZARN_RUN_DIR/main-window.png"
# Runs on the demo computer: the program, then the picture of its main window. The
# splash (same title) counts down five seconds first, so only a window still shown
# after that is taken; then the window logs in and polls a few times.
cat > "$ZARN_RUN_DIR/take-shot.sh" <<'EOF'
unset XDG_DATA_HOME XDG_CONFIG_HOME
"$1" > "$HOME/program.log" 2>&1 &
program=$!
sleep 6
# The largest shown window of that title: the splash is small, and may linger mapped.
window=""
for _ in $(seq 1 40); do
    largest=0
    for id in $(xwininfo -root -tree | awk '/V1\.0\.25/ {print $1}'); do
        area=$(xwininfo -id "$id" | awk '/Map State: IsViewable/ {v=1} /Width:/ {w=$NF} /Height:/ {h=$NF}
            END {print v ? w * h : 0}')
        if [ "$area" -gt "$largest" ] && [ "$area" -gt 120000 ]; then largest=$area; window=$id; fi
    done
    [ -n "$window" ] && break
    sleep 0.5
done
status=1
if [ -n "$window" ]; then
    if [ -n "${CUPS_SERVER:-}" ]; then
        # Once the servers answered: a job for a server not heard from yet is told Offline.
        sleep 4
        lp -d PS-Front-Desk /etc/hostname >/dev/null
    fi
    sleep 8
    # The root window cut to the main window: no window manager, so no frame.
    geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {printf "%dx%d+%d+%d", w, h, x, y}')
    import -window root -crop "$geometry" +repage "$2" && status=0
else
    echo "the main window did not appear" >&2
fi
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
exit $status
EOF
# No DISPLAY: the picture always comes from a virtual display of known size.
DISPLAY= zarn_demo_on_display bash "$ZARN_RUN_DIR/take-shot.sh" "$ZARN_DEMO_PROGRAM" "$shot"
status=$?
if [ "$status" = 0 ] && cp "$shot" "$out"; then
    echo "wrote $out"
else
    echo "no screenshot; the program said:" >&2
    tail -n 20 "$ZARN_RUN_DIR/computer1/home/program.log" >&2
    exit 1
fi
