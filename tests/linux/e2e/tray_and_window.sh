#!/usr/bin/env bash
# The program in the tray with exact figures (a fake /proc/meminfo of
# 2048 MB with 512 MB available): the icon docks with the level picture, a
# double-click shows the window, its close button hides it, the menu's
# "Naplózás" writes the log, "Kilép" ends the program and takes the icon.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin tray_and_window

start_desktop || exit 1
fake_meminfo "$E2E_WORK/meminfo" 2097152 524288
check "program starts and ticks" start_program --meminfo "$E2E_WORK/meminfo"

check "the icon docks in the tray" wait_until 10 icon_docked
sleep 0.5
tick=$(last_tick)
check "Label1 reads the free memory" \
  grep -qF 'label1=[Felhasználható fizikai memória: 524288 kB (512.0 MB)]' <<<"$tick"
check "caption is 512.0 MB (25%) szabad" grep -qF 'caption=[512.0 MB (25%) szabad]' <<<"$tick"
check "application title" grep -qF 'title=[25% szabad memória]' <<<"$tick"
check "gauges and level: 25% is yellow, no warning" \
  grep -qF 'gauges=25/25/25 level=yellow label7=hidden' <<<"$tick"
check "Label2 reads the total" \
  grep -qF 'label2: Összes fizikai memória: 2097152 kB (2048 MB)' "$PROG_TRACE"
yellow=$(icon_colour_pixels '#FFFF00')
lime=$(icon_colour_pixels '#00FF00')
check "the tray icon is the yellow pie ($yellow yellow, $lime lime pixels)" \
  test "$yellow" -ge 40 -a "$lime" -eq 0
check "no window is shown at start" test -z "$(main_window)"

icon_double_click
check "a double-click shows the main window" wait_until 10 main_window_exists
win=$(main_window)
check "the window's name is the caption" \
  test "$(xdotool getwindowname "$win" 2>/dev/null)" = "512.0 MB (25%) szabad"
check "the window is mapped" wait_until 5 window_visible "$win"
# First showing: centred on the screen (1024 x 768), frame included.
sleep 0.6
read -r x y w h < <(window_rect "$win")
centre_x=$((x + w / 2))
check "centred horizontally (client centre at x=$centre_x)" test $((centre_x - 512)) -ge -2 -a $((centre_x - 512)) -le 2
check "client area 289 wide" test "$w" -eq 289
check "every text fits its control" texts_fit
screenshot "$E2E_WORK/window.png"
# E2E_SHOTS=DIR keeps a picture of the shown window, frame included.
if [[ -n "${E2E_SHOTS:-}" ]]; then
  convert "$E2E_WORK/window.png" -crop "$((w + 12))x$((h + 34))+$((x - 6))+$((y - 26))" +repage \
    "$E2E_SHOTS/main_window_shown.png"
fi

click_close_button "$win"
check "the close button hides the window" wait_until 5 bash -c "! xwininfo -id $win | grep -q IsViewable"
check "the program runs on" program_running
check "the icon stays" test "$(tray_icon_count)" -ge 1

# Moved, hidden and shown again: where it was left.
icon_double_click
wait_until 5 main_window_shown
win=$(main_window)
xdotool windowmove "$win" 100 80
sleep 0.5
moved=$(window_rect "$win")
click_close_button "$win"
wait_until 5 bash -c "! xwininfo -id $win | grep -q IsViewable"
icon_double_click
wait_until 5 main_window_shown
win=$(main_window)
sleep 0.5
now=$(window_rect "$win")
check "shown again where it was left ($moved, now $now)" test -n "$moved" -a "$moved" = "$now"
click_close_button "$win"

# Logging from the tray menu, while the window is hidden.
tray_menu_choose n
check "Naplózás writes mem.log" wait_until 6 test -s "$E2E_WORK/mem.log"
sleep 2.2
tray_menu_choose n
sleep 1.5
lines=$(wc -l <"$E2E_WORK/mem.log")
check "several lines were written ($lines)" test "$lines" -ge 2
check "every line is well formed, LF-ended" \
  bash -c "! grep -avE '^[0-9]{1,2}:[0-9]{2}:[0-9]{2} Szabad memória: 524288 kB \(512\.0 MB\) 25%$' '$E2E_WORK/mem.log'"
check "no carriage returns" bash -c "! grep -q $'\r' '$E2E_WORK/mem.log'"
sleep 1.5
check "switched off from the menu: no more lines" test "$(wc -l <"$E2E_WORK/mem.log")" -eq "$lines"

# "Ablakban" shows the window as a double-click does.
tray_menu_choose a
check "Ablakban shows the window" wait_until 5 main_window_shown
win=$(main_window)
click_close_button "$win"
wait_until 5 bash -c "! xwininfo -id $win | grep IsViewable >/dev/null"

# Kilép.
tray_menu_choose k
check "Kilép ends the program" await_exit 10
check "exit code 0 (was $EXIT_CODE)" test "$EXIT_CODE" = 0
check "the icon is gone" wait_until 5 no_icon_docked

scenario_end
