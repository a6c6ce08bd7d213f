#!/usr/bin/env bash
# Very little free memory (5 MB of 2048 MB, a fake /proc/meminfo): red
# level, the warning shown, the caption with its leading space.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin red_level

start_desktop || exit 1
fake_meminfo "$E2E_WORK/meminfo" 2097152 5120
check "program starts and ticks" start_program --meminfo "$E2E_WORK/meminfo"
check "the icon docks in the tray" wait_until 10 icon_docked
sleep 0.5
tick=$(last_tick)
check "caption is ' 5.0 MB (0%) szabad'" grep -qF 'caption=[ 5.0 MB (0%) szabad]' <<<"$tick"
check "Label1 keeps the space after the bracket" \
  grep -qF 'label1=[Felhasználható fizikai memória: 5120 kB ( 5.0 MB)]' <<<"$tick"
check "red level, warning shown" grep -qF 'gauges=0/0/0 level=red label7=shown' <<<"$tick"
red=$(icon_colour_pixels '#FF0000')
check "the tray icon is the red pie ($red red pixels)" test "$red" -ge 40

icon_double_click
check "a double-click shows the main window" wait_until 10 main_window_exists
win=$(main_window)
check "the window's name has the leading space" \
  test "$(xdotool getwindowname "$win")" = " 5.0 MB (0%) szabad"
wait_until 5 window_visible "$win"
sleep 0.5
read -r x y w h < <(window_rect "$win")
screenshot "$E2E_WORK/red.png"
# Label7, red bold, 72 px below the client area's top (under the menu bar):
# look for red letters in the lower half of the client area's first 100 rows.
warning=$(count_colour "$E2E_WORK/red.png" "$((x + 8))" "$((y + 60))" 273 50 '#FF0000')
check "the red warning text is on screen ($warning red pixels)" test "$warning" -ge 30
click_close_button "$win"
scenario_end
