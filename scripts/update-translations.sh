#!/bin/sh
# Collects every translatable text of the program's sources and forms into the two
# translation files. Existing translations are kept; texts that left the code stay in
# the files as obsolete entries (no -no-obsolete), so nothing translated is lost.
# Locations are left out so the files change only when the texts do.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)

# Debian installs Qt 5's tools here; /usr/bin/lupdate may select another Qt version.
lupdate=/usr/lib/qt5/bin/lupdate
if [ ! -x "$lupdate" ]; then
    lupdate=$(command -v lupdate) || { echo "lupdate (Qt 5) not found: install qttools5-dev-tools" >&2; exit 1; }
    export QT_SELECT=qt5
fi

cd "$root"
"$lupdate" -locations none -extensions cpp,h,ui -I "$root" \
    app devices protocol usbclient settings dialogs splash \
    -ts resources/translations/zarnvirtualusb_zh.ts resources/translations/zarnvirtualusb_en.ts

# New texts arrive unfinished and empty; in English every text is its own translation.
python3 - resources/translations/zarnvirtualusb_en.ts <<'PY'
import re, sys
path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    text = f.read()
unfinished = re.compile(r'(<source>([^<]*)</source>(?:\s*<(comment|extracomment|translatorcomment)>[^<]*</\3>)*\s*)'
                        r'<translation type="unfinished"></translation>')
with open(path, "w", encoding="utf-8") as f:
    f.write(unfinished.sub(lambda m: m.group(1) + "<translation>" + m.group(2) + "</translation>", text))
PY
