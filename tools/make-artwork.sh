#!/usr/bin/env bash
# Draws the program's pictures into resources/Image with ImageMagick.
# Run again after changing a colour or a size; the results are committed.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/resources/Image"
mkdir -p "$out"
command -v convert >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }

# A state icon: a filled disc with a light rim on a transparent square.
disc() { # name fill rim
  convert -size 64x64 xc:none -fill "$2" -stroke "$3" -strokewidth 5 \
    -draw "circle 32,32 32,5" -strip "PNG32:$out/$1"
}
disc Online.png  '#2fb35a' '#c8f0d5'
disc Offline.png '#9aa0a6' '#e3e5e8'
disc Buzy.png    '#f08c1a' '#fde0bd'

# A printer pictogram: paper, body and tray, used by the icon and the splash.
printer() { # size file background
  local s=$1
  convert -size ${s}x${s} "xc:$3" \
    -fill white -stroke '#1d5f8a' -strokewidth $((s/32+1)) \
    -draw "rectangle $((s*30/100)),$((s*12/100)) $((s*70/100)),$((s*42/100))" \
    -fill '#1d5f8a' -stroke none \
    -draw "roundrectangle $((s*14/100)),$((s*38/100)) $((s*86/100)),$((s*72/100)) $((s/16)),$((s/16))" \
    -fill white -draw "rectangle $((s*30/100)),$((s*60/100)) $((s*70/100)),$((s*88/100))" \
    -fill '#2fb35a' -draw "circle $((s*76/100)),$((s*47/100)) $((s*79/100)),$((s*47/100))" \
    -strip "$2"
}
printer 128 "$out/logo.jpg" '#e8f4fb'

# The splash picture, 400 x 300: a soft gradient, the printer and the product name.
printer 160 PNG32:/tmp/zarn-splash-printer.png none
convert -size 400x300 gradient:'#ffffff'-'#cfe7f5' \
  /tmp/zarn-splash-printer.png -geometry +120+40 -composite \
  -fill '#1d5f8a' -font DejaVu-Sans-Bold -pointsize 30 -gravity south -annotate +0+62 'ZarnVirtualUSB' \
  -fill '#4a6b80' -font DejaVu-Sans -pointsize 15 -annotate +0+40 'Network USB print servers' \
  -quality 92 -strip "$out/show.jpg"
rm -f /tmp/zarn-splash-printer.png
ls -l "$out"
