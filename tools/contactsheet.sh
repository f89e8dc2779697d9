#!/bin/sh
# Lays every image of assets/ out on one scaled-up sheet, for reviewing the artwork at a glance.
# Needs ImageMagick. Usage: tools/contactsheet.sh <assets-dir> <sheet.png>
set -eu
assets=$1
sheet=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

n=0
tile() { # <file> <scale> <caption>
    n=$((n + 1))
    convert "$assets/$1" -background '#3a6e96' -flatten -scale "$2" "$work/in.png"
    convert "$work/in.png" -background '#202020' -fill '#e0e0e0' -font DejaVu-Sans -pointsize 15 \
        label:"$3" -gravity center -append "$work/$(printf %02d $n).png"
}

tile main-background.jpg 100% 'main-background.jpg 567 x 567'
tile intro-background.jpg 133% 'intro-background.jpg 425 x 283 (x1.33)'
tile next-off.jpg 300% 'next-off.jpg 171 x 92 (x3)'
tile next-on.jpg 300% 'next-on.jpg 171 x 92 (x3)'
tile close.jpg 1600% 'close.jpg 20 x 20 (x16)'
tile minimise.jpg 1600% 'minimise.jpg 20 x 20 (x16)'
tile quelvara.png 1000% 'quelvara.ico / .png 32 x 32 (x10)'
for b in official cadet turret-top turret-lower; do
    tile banner-$b.bmp 2600% "banner-$b.bmp 12 x 8 (x26)"
done
montage -background '#202020' -geometry +14+14 -tile 4x "$work"/[0-9]*.png -depth 8 \
    -define png:exclude-chunks=date,time "$sheet"
