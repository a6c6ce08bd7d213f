#!/usr/bin/env bash
# End to end: the levels as the shell shows them. The program runs in a
# mount namespace of its own where a fake /proc/meminfo sets the free share
# of the host's total (Wine reads MemFree, Buffers and Cached live): red,
# yellow and green in the gauge, the warning label, the window icon and the
# tray icon; the tray tip; and, with the log failing, the tip and caption
# held at the last good tick while Label1 and the gauge move on.
# scenario:
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"
scenario_begin e2e_levels
start_desktop || exit 1

fake="$E2E_WORK/meminfo"
set_free_share 5 "$fake"
start_program_in_namespace "$E2E_WORK" "$fake" || { echo "FAIL - the program did not start"; exit 1; }
check "'Ablakban' shows the window" show_window_from_menu || exit 1
main=$(main_window_id)

# Percentage in the caption, e.g. 5 from " 1234.5 MB (5%) szabad".

# Pixels of exactly #RRGGBB in a box of the client area.
client_pixels() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5 cx cy
  read -r cx cy < <(main_client)
  import -window root -crop "${w}x$h+$((cx + x))+$((cy + y))" "$E2E_WORK/box.png" 2>/dev/null
  convert "$E2E_WORK/box.png" txt:- | grep -ci "#$colour" || true
}
# Opaque pixels of ARGB 0xffRRGGBB in the window icon the window manager reads.
window_icon_pixels() {
  xprop -id "$main" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON 2>/dev/null |
    tr ',=' '\n\n' | tr -d ' ' | grep -cx "$((0xff$1))" || true
}
label7_match() {  # BOLD: 1 or 0
  probe textmatch class:PirkameroTForm1 8 72 273 16 13 "$1" FF0000 'Figyelem! Nagyon alacsony érték!' |
    cut -f1
}
# The level colour fills the gauge's bar from its left edge.
bar_pixels() { client_pixels 9 41 271 23 "$1"; }

# --- The tray tip: the pointer resting on the icon shows the caption.
tip_shown() {
  probe list | awk -F'\t' '$2 == "tooltips_class32" && $4 == "visible=1" { print $3 }' | head -n 1
}
tip_is() { [[ "$(tip_shown)" == "$1" ]]; }
rest_on_icon() {
  local x y
  icon_xy >/dev/null || return 1
  read -r x y <<<"$ICON_XY"
  xdotool mousemove 5 5 sleep 0.5 mousemove "$x" "$y"
}
caption=$(main_caption)
rest_on_icon
check "resting on the icon shows the tip '$caption' ('$(tip_shown)')" wait_until 6 tip_is "$caption"
xdotool mousemove 5 5

# level, share, colour, Label7 shown
while read -r level share colour shown; do
  set_free_share "$share" "$fake"
  wait_until 10 percent_near "$share"
  check "$level: the caption shows about $share% ($(main_caption))" percent_near "$share"
  sleep 0.5
  bar=$(bar_pixels "$colour")
  min_bar=$((share * 271 * 23 / 100 * 8 / 10))
  check "$level: Gauge1's bar is #$colour ($bar pixels, at least $min_bar)" test "$bar" -ge "$min_bar"
  others=0
  for other in FF0000 FFFF00 00FF00; do
    [[ $other == "$colour" ]] || others=$((others + $(bar_pixels "$other")))
  done
  check "$level: no other level colour in the gauge ($others pixels)" test "$others" -eq 0
  match=$(label7_match 1)
  if ((shown)); then
    check "$level: Label7 reads 'Figyelem! Nagyon alacsony érték!' in bold red at 8,72 ($match%)" \
      test "${match:-0}" -ge 60
    regular=$(label7_match 0)
    check "$level: and not in regular letters ($regular%)" test "${regular:-100}" -lt 40
  else
    red=$(client_pixels 8 72 273 16 FF0000)
    check "$level: Label7 is gone ($red red pixels in its box)" test "$red" -eq 0
  fi
  wicon=$(window_icon_pixels "$colour")
  check "$level: the window icon is the ${level%%-*} pie ($wicon pixels)" test "$wicon" -ge 100
  tray_shows() { (($(tray_pixels "$colour") >= 30)); }
  wait_until 5 tray_shows
  check "$level: the tray icon is the ${level%%-*} pie ($(tray_pixels "$colour") pixels)" tray_shows
done <<'TABLE'
red 5 FF0000 1
yellow 25 FFFF00 0
green 60 00FF00 0
red-again 5 FF0000 1
green-again 60 00FF00 0
TABLE
# At 60% the lime bar runs under the centred text, drawn in its inverse.
read -r cx cy < <(main_client)
import -window root -crop "271x23+$((cx + 9))+$((cy + 41))" "$E2E_WORK/gauge.png" 2>/dev/null
magenta=$(convert "$E2E_WORK/gauge.png" txt:- | grep -ci '#FF00FF' || true)
check "green at 60%: the text over the lime bar is magenta ($magenta pixels)" test "$magenta" -ge 10
cp "$E2E_WORK/gauge.png" "${E2E_ARTIFACTS:-$E2E_WORK}/levels-gauge.png" 2>/dev/null

# --- The log failing: the tip and the caption stay; Label1 moves on.
tray_menu 0
log_has_lines() { [[ -f "$E2E_WORK/mem.log" && $(grep -c . "$E2E_WORK/mem.log") -ge 1 ]]; }
check "logging on writes mem.log" wait_until 10 log_has_lines
chmod a-w "$E2E_WORK/mem.log"
check "a read-only mem.log brings one error box" wait_until 10 one_error_box
sleep 1.5
held=$(main_caption)
label1_shot() {
  local cx cy
  read -r cx cy < <(main_client) || return 1
  import -window root -crop "273x13+$((cx + 8))+$((cy + 24))" "$E2E_WORK/label1.png" 2>/dev/null
  md5sum <"$E2E_WORK/label1.png"
}
label1_before=$(label1_shot)
set_free_share 25 "$fake"
yellow_bar() { (($(bar_pixels FFFF00) > 0)); }
check "the gauge turns yellow while the log fails" wait_until 10 yellow_bar
check "Label1 shows the new figures" test "$(label1_shot)" != "$label1_before"
check "the window caption stays at the last good tick ($held; now $(main_caption))" \
  test "$(main_caption)" == "$held"
rest_on_icon
check "the tip stays at the last good tick ('$held'; shown '$(tip_shown)')" wait_until 6 tip_is "$held"
xdotool mousemove 5 5
check "still one error box" one_error_box
chmod u+w "$E2E_WORK/mem.log"
tray_menu 0
probe press 'class:#32770' OK

scenario_end
