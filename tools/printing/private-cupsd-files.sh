#!/bin/bash
# The folder of a CUPS scheduler of our own, beside the system's: its configuration, spool,
# state and socket, and a stand-in backend that prints only once the emulated server's
# device is attached to this computer (tools/printing/standin-backend).
#   private-cupsd-files.sh DIR CONTROL_SOCKET COMPUTER_IP
# Then:  cupsd -f -c DIR/etc/cupsd.conf -s DIR/etc/cups-files.conf
# with CUPS_SERVER=DIR/cups.sock for its clients; queues are raw:
#   lpadmin -p QUEUE -E -v standin://SERVER_IP
# Printed jobs are recorded as DIR/records/QUEUE-JOB.
set -eu
if [ $# -ne 3 ]; then
    echo "usage: $0 DIR CONTROL_SOCKET COMPUTER_IP" >&2
    exit 2
fi
dir=$1 control=$2 computer=$3
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$dir"/{etc,spool,cache,state,tmp,log,bin/backend,records}
# The programs it runs besides the backend are the system's.
for sub in daemon filter notifier cgi-bin driver monitor; do
    if [ -e "/usr/lib/cups/$sub" ] && [ ! -e "$dir/bin/$sub" ]; then
        ln -s "/usr/lib/cups/$sub" "$dir/bin/$sub"
    fi
done
# A backend only its owner may run is run as root by cupsd, so it can write the records
# into this root-owned folder.
install -m 0700 "$here/standin-backend" "$dir/bin/backend/standin"
python3 -c 'import json, sys; print(json.dumps({"control": sys.argv[1], "computer": sys.argv[2], "records": sys.argv[3]}))' \
    "$control" "$computer" "$dir/records" > "$dir/bin/standin.json"

cat > "$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ServerBin $dir/bin
DataDir /usr/share/cups
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
User lp
Group lp
SystemGroup root
CONF
# Raw queues (no driver), no sharing, no browsing, anyone on the socket may do anything;
# room for a thousand jobs in one queue.
cat > "$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
Browsing Off
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
MaxJobs 5000
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
