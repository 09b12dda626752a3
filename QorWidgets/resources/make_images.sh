#!/usr/bin/env bash
# Draws the widget library's images (simple flat artwork of our own) into
# images/. Run again after changing a shape; the PNG files are committed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/images"
CONVERT=/usr/bin/convert

led() { # name colour
  $CONVERT -size 32x32 xc:none -fill "$2" -stroke '#303030' -strokewidth 2 \
      -draw 'circle 16,16 16,3' -fill 'rgba(255,255,255,0.5)' -stroke none \
      -draw 'circle 12,11 12,7' "PNG32:$1"
}
led LED_green.png '#2fb344'
led LED_grey.png '#9a9a9a'
led LED_red.png '#d63939'
led LED_yellow.png '#f2c21b'

$CONVERT -size 32x32 xc:none -fill '#4a6fa5' -stroke '#203040' \
    -draw 'roundrectangle 3,8 28,24 3,3' -fill '#a0c0e0' -draw 'rectangle 7,12 12,20' \
    -draw 'rectangle 15,12 20,20' "PNG32:devices.png"
$CONVERT -size 32x32 xc:none -fill '#e03030' -stroke '#802020' \
    -draw 'polygon 16,2 19,13 30,16 19,19 16,30 13,19 2,16 13,13' "PNG32:laser.png"

logo() { # name colour
  $CONVERT -size 128x128 xc:none -fill "$2" -stroke '#202020' -strokewidth 4 \
      -draw 'roundrectangle 8,8 119,119 20,20' -fill white -stroke none \
      -draw 'rectangle 36,30 92,44' -draw 'rectangle 57,44 71,100' "PNG32:$1"
}
logo logo_off.png '#8a8a8a'
logo logo_on.png '#2f7fd0'

arrow() { # name colour points
  $CONVERT -size 24x24 xc:none -fill "$2" -stroke '#303030' -draw "polygon $3" "PNG32:$1"
}
for state in "" _hover _pressed; do
  case $state in "") c='#707070';; _hover) c='#4090e0';; _pressed) c='#205090';; esac
  arrow "arrow_up$state.png" "$c" '12,4 21,18 3,18'
  arrow "arrow_down$state.png" "$c" '3,6 21,6 12,20'
done

glyph() { # kind -> draw arguments for a 64 px canvas, scaled by the caller
  case $1 in
    start) echo "polygon 22,16 50,32 22,48";;
    pause) echo "rectangle 20,16 28,48 rectangle 36,16 44,48";;
    abort) echo "rectangle 18,18 46,46";;
    set) echo "circle 32,32 32,18";;
    stop) echo "polygon 24,12 40,12 52,24 52,40 40,52 24,52 12,40 12,24";;
    safe) echo "polygon 32,10 52,18 48,42 32,54 16,42 12,18";;
    teach-in) echo "rectangle 16,40 48,48 polygon 32,12 46,34 18,34";;
  esac
}
button() { # name size kind background
  local draw=""
  set -- "$1" "$2" "$3" "$4"
  local args=()
  read -ra parts <<< "$(glyph "$3")"
  while [ ${#parts[@]} -gt 0 ]; do
    if [ "${parts[0]}" = circle ]; then args+=(-draw "circle ${parts[1]} ${parts[2]}"); parts=("${parts[@]:3}")
    elif [ "${parts[0]}" = rectangle ]; then args+=(-draw "rectangle ${parts[1]} ${parts[2]}"); parts=("${parts[@]:3}")
    else args+=(-draw "polygon ${parts[*]:1:8}"); parts=("${parts[@]:9}"); fi
  done
  $CONVERT -size 64x64 xc:none -fill "$4" -stroke '#202020' -strokewidth 2 \
      -draw 'roundrectangle 2,2 61,61 10,10' -fill white -stroke none "${args[@]}" \
      -resize "${2}x${2}" "PNG32:$1"
}
state_colour() {
  case $1 in
    normal|active) echo '#3a7d44';; hover|over) echo '#4f9fd8';; pressed) echo '#1d4f7a';;
    inactive) echo '#a0a0a0';;
  esac
}
for kind in start pause abort; do
  for state in normal hover pressed; do button "${kind}_$state.png" 64 $kind "$(state_colour $state)"; done
  for state in active inactive over pressed; do
    button "${kind}_64x64_$state.png" 64 $kind "$(state_colour $state)"
  done
done
for state in active inactive over pressed; do
  button "set_64x64_$state.png" 64 set "$(state_colour $state)"
  for kind in stop safe teach-in; do button "${kind}_48x48_$state.png" 48 $kind "$(state_colour $state)"; done
done
