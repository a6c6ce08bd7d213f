#!/usr/bin/env bash
# End to end: the program in the tray. Hidden start with the icon docked,
# double-click shows the centred window, close hides it, the tray menu,
# logging, the error report of a read-only log, and "Kilép".
# scenario:
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"

scenario_begin e2e_tray
start_desktop || exit 1
start_program "$E2E_WORK" || { echo "FAIL - the program did not start"; exit 1; }

# --- Start: nothing shown, the icon docked.
check "starts with its icon docked in the tray" wait_until 10 icon_docked
check "starts without a visible window" main_hidden

# --- Double-click: the window, centred in the work area.
icon_double_click
check "double-click on the icon shows the window" wait_until 10 main_visible || icon_diagnosis
read -r x y w h < <(geometry "$(main_window_id)")
read -r _ _ work_w work_h _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
centred() { [[ $x -eq $(((work_w - w) / 2)) && $y -eq $(((work_h - h) / 2)) ]]; }
check "the first showing is centred in the work area ($x,$y ${w}x$h in ${work_w}x$work_h)" centred

caption=$(main_caption)
caption_form() { [[ "$caption" =~ ^\ *[0-9]+\.[0-9]\ MB\ \(([0-9]+)%\)\ szabad$ ]]; }
check "the caption reads like ' 512.0 MB (25%) szabad': '$caption'" caption_form
agrees_with_host() {
  local mb=${caption%% MB*}
  awk -v mb="$mb" '/^MemTotal:/ { t = $2 } /^MemFree:/ { f = $2 } /^Buffers:/ { b = $2 }
    /^Cached:/ { c = $2 }
    END { d = mb - (f + b + c) / 1024; if (d < 0) d = -d; exit !(d <= t / 1024 * 0.05) }' /proc/meminfo
}
check "the free megabytes agree with the machine's available memory" agrees_with_host
import -window "$(main_window_id)" "$E2E_WORK/shown.png" 2>/dev/null && cp "$E2E_WORK/shown.png" "${E2E_ARTIFACTS:-$E2E_WORK}/main-window.png" 2>/dev/null

# --- The close button hides the window; the program goes on.
read -r x y w h < <(geometry "$(main_window_id)")
xdotool mousemove $((x + w - 12)) $((y + 12)) sleep 0.2 click 1
check "the close button hides the window" wait_until 5 main_hidden
check "the program runs on after closing" program_running
check "the icon stays after closing" icon_docked

# --- A right press opens the menu before the release.
icon_right_press
check "a right press on the icon opens the menu" wait_until 5 menu_open
xdotool mouseup 3
close_menu
check "the window stays hidden while the menu is used" main_hidden

# --- "Naplózás" from the menu: CR LF lines in the working directory.
tray_menu 0
log_has_lines() { [[ -f "$E2E_WORK/mem.log" && $(grep -c . "$E2E_WORK/mem.log") -ge 2 ]]; }
check "logging from the tray menu writes mem.log in the working directory" wait_until 10 log_has_lines
well_formed() {
  local lines bad
  lines=$(LC_ALL=C grep -c '' "$E2E_WORK/mem.log")
  bad=$(LC_ALL=C grep -cvE "$LOG_LINE_RE" "$E2E_WORK/mem.log")
  [[ $lines -ge 2 && $bad -eq 0 && $(LC_ALL=C tail -c 2 "$E2E_WORK/mem.log" | od -An -c | tr -d ' ') == '\r\n' ]]
}
check "every line is well formed, in the ANSI code page, ended by CR LF" well_formed

# --- A read-only log: one error box, captioned with the title.
chmod a-w "$E2E_WORK/mem.log"
check "a read-only mem.log brings an error box" wait_until 10 one_error_box
sleep 3  # three more ticks fail meanwhile
check "no second box while the first is open" one_error_box
box_title=$(error_box_caption)
title_form() { [[ "$box_title" =~ ^[0-9]+%\ szabad\ memória$ ]]; }
check "the box is captioned with the application title: '$box_title'" title_form
check "the box reads 'I/O error 103.'" error_box_says "I/O error 103."
icon_right_press
check "the tray answers while the box is open" wait_until 5 menu_open
xdotool mouseup 3
close_menu
chmod u+w "$E2E_WORK/mem.log"
probe press 'class:#32770' OK
check "OK closes the box" wait_until 5 no_error_box

# --- A failure while the menu is open: the menu still takes its item, and
# the box comes once it has closed (opened from the menu's own loop, it
# left the menu on the screen, deaf to its items).
icon_right_press
check "the menu opens again" wait_until 5 menu_open
xdotool mousemove 5 5 mouseup 3
chmod a-w "$E2E_WORK/mem.log"
sleep 1.5  # ticks fail meanwhile
check "no box opens while the menu is open" no_error_box
menu_choose 0  # logging off
check "the menu takes \"Naplózás\" with a failure behind it" wait_until 5 logging_is 0
check "the failure's box comes once the menu has closed" wait_until 5 one_error_box
chmod u+w "$E2E_WORK/mem.log"
probe press 'class:#32770' OK
check "OK closes that box" wait_until 5 no_error_box

# --- Hidden, the ticks go on; shown again, the window has the latest
# figures, painted and in its caption. 300 MB held by another process
# meanwhile make sure they changed.
label1_pixels() {  # the client area's strip at 8,24, 273 x 13
  local cx cy
  read -r cx cy < <(probe client class:PirkameroTForm1) || return 1
  import -window root -crop "273x13+$((cx + 8))+$((cy + 24))" "$E2E_WORK/label1.png" 2>/dev/null
  md5sum <"$E2E_WORK/label1.png"
}
icon_double_click
check "shown again from the icon" wait_until 10 main_visible
sleep 1
caption_before=$(main_caption)
label1_before=$(label1_pixels)
read -r x y w h < <(geometry "$(main_window_id)")
xdotool mousemove $((x + w - 12)) $((y + 12)) sleep 0.2 click 1
check "and hidden again" wait_until 5 main_hidden
{
  head -c 300M /dev/zero
  sleep 8
} | tail >/dev/null &
hog=$!
sleep 4
icon_double_click
check "shown once more" wait_until 10 main_visible
sleep 1
check "its caption has the figures of the hidden ticks ($caption_before, then $(main_caption))" \
  test "$(main_caption)" != "$caption_before"
check "and Label1 is painted with them" test "$(label1_pixels)" != "$label1_before"
kill "$hog" 2>/dev/null
wait "$hog" 2>/dev/null

# --- "Kilép": the process ends and the icon leaves the tray.
tray_menu 2
ended() { ! program_running; }
check "Kilép ends the program" wait_until 10 ended
no_icon() { [[ $(tray_icon_count) -eq 0 ]]; }
check "the icon leaves the tray" wait_until 10 no_icon

scenario_end
