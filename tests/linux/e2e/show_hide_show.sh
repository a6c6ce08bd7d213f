#!/usr/bin/env bash
# Shown, worked, hidden, changed while hidden, shown again (a fake
# /proc/meminfo of 2048 MB): the window is built afresh at each showing,
# and the new one shows what the old one did and what changed meanwhile:
# its place, both sliders, CheckBox2 and the focus left on it, logging
# switched on from the tray menu while hidden (CheckBox1 ticked), the
# caption, gauges and warning of the latest tick.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin show_hide_show

start_desktop || exit 1
meminfo="$E2E_WORK/meminfo"
fake_meminfo "$meminfo" 2097152 524288 # 25 %
check "program starts and ticks" start_program --meminfo "$meminfo"
check "the icon docks in the tray" wait_until 10 icon_docked
check "a double-click shows the main window" show_window
xdotool windowmove "$WIN" 100 80
sleep 0.5
moved=$(window_rect "$WIN")

# The first activation put the focus on TrackBar1: Home, Right give position
# 2 (400 ms); two tabs on, TrackBar2: Page Up gives 8 (alpha 205); two more,
# CheckBox2: Space ticks it, and the focus stays there.
entry="$E2E_WORK/config/autostart/Kolbrix.desktop"
xdotool key Home Right
check "TrackBar1 at 400 ms" wait_until 3 label4_is 400
xdotool key Tab Tab Prior
check "TrackBar2 at alpha 205" wait_until 3 alpha_is 205
xdotool key Tab Tab space
check "CheckBox2 ticked: the autostart entry is written" wait_until 5 test -f "$entry"
check "CheckBox1 left unticked: no log" test ! -e "$E2E_WORK/mem.log"

click_close_button "$WIN"
check "the close button hides the window" wait_until 5 bash -c "! xwininfo -id $WIN | grep -q IsViewable"
main_window_gone() { test -z "$(main_window)"; }
check "and the hidden window is released" wait_until 5 main_window_gone

# While hidden: free memory down to 6 % (red, the warning shown), and
# logging switched on from the tray menu.
fake_meminfo "$meminfo" 2097152 126000
red_tick() { grep -qF 'gauges=6/6/25 level=red label7=shown' <<<"$(last_tick)"; }
check "the ticks go on hidden: 6 %, red, minimum 6, maximum 25" wait_until 5 red_tick
tray_menu_choose n
check "Naplózás from the menu while hidden writes mem.log" wait_until 5 test -s "$E2E_WORK/mem.log"
caption=$(last_tick | sed -n 's/.* caption=\[\(.*\)\].*/\1/p')

icon_double_click
check "a double-click shows the window again" wait_until 10 main_window_shown
WIN=$(main_window)
xdotool windowactivate --sync "$WIN" 2>/dev/null
sleep 0.6
now=$(window_rect "$WIN")
check "shown where it was left ($moved, now $now)" test -n "$moved" -a "$moved" = "$now"
check "the caption is the latest tick's ($caption)" \
  test -n "$caption" -a "$(xdotool getwindowname "$WIN")" = "$caption"
check "alpha 205 as TrackBar2 was left" alpha_is 205
check "every text fits its control in the window built again" texts_fit

# The gauges and the warning at the latest tick, from the screen: each
# bar's length on a row above the percentage (inside the one-pixel
# border), and red letters where Label7 is.
client_origin
screenshot "$E2E_WORK/again.png"
bar() { count_colour "$E2E_WORK/again.png" $((cx + $1 + 1)) $((cy + $2 + 2)) $(($3 - 2)) 1 "$4"; }
while read -r name left top width colour length; do
  got=$(bar "$left" "$top" "$width" "$colour")
  check "$name: a bar of $length pixels in $colour ($got)" test "$got" -eq "$length"
done <<'TABLE'
Gauge1 8 40 273 #FF0000 16
Gauge2 8 104 129 #000000 7
Gauge3 152 104 129 #000000 31
TABLE
warning=$(count_colour "$E2E_WORK/again.png" $((cx + 8)) $((cy + 72)) 273 16 '#FF0000')
check "Label7's red warning is shown ($warning red pixels)" test "$warning" -ge 30

# The keys from here tell where the focus is and what each control holds:
# Space on CheckBox2, where the focus was left, unticks it; Shift+Tab to
# CheckBox1, whose Space switches logging off, as it was ticked; to
# TrackBar2, whose Right gives 9 (alpha 230); past Button1 to TrackBar1,
# whose Right gives 3 (600 ms).
xdotool key space
check "the focus is back on CheckBox2, ticked: Space removes the entry" wait_until 5 test ! -e "$entry"
check "and the trace says unchecked" \
  test "$(grep '^pirkamero: checkbox2: ' "$PROG_TRACE" | tail -n 1)" = "pirkamero: checkbox2: unchecked"
xdotool key shift+Tab space
sleep 1.2
lines=$(wc -l <"$E2E_WORK/mem.log")
sleep 1.6
check "CheckBox1 was ticked: Space switches logging off ($lines lines, then $(wc -l <"$E2E_WORK/mem.log"))" \
  test "$(wc -l <"$E2E_WORK/mem.log")" -eq "$lines"
xdotool key shift+Tab Right
check "TrackBar2 was at 8: Right gives alpha 230" wait_until 3 alpha_is 230
xdotool key shift+Tab shift+Tab Right
check "TrackBar1 was at 2: Right gives 600 ms" wait_until 3 label4_is 600

click_close_button "$WIN"
check "hidden again" wait_until 5 main_window_gone
scenario_end
