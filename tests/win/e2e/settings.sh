#!/usr/bin/env bash
# End to end: a bad autostart value at start, the autostart box refused on
# the real registry, the sliders, the logging switch from the tray menu,
# "Nulláz", the help message, the About window, and "Kilép" with it open.
# scenario: timeout=300
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"

scenario_cleanup() {
  wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /f >/dev/null 2>&1
}
scenario_begin e2e_settings
start_desktop || exit 1

# --- A number under "Kolbrix": the error box comes before anything else.
wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /t REG_DWORD /d 1 /f >/dev/null 2>&1
(cd "$E2E_WORK" && exec wine "$PIRKAMERO_EXE" >/dev/null 2>&1) &
PROG_PID=$!
check "a REG_DWORD 'Kolbrix' brings an error box at start" wait_until 30 one_error_box
# No full stop is added after a closing apostrophe: its code is below the
# full stop's.
check "the box reads \"Invalid data type for 'Kolbrix'\"" error_box_says "Invalid data type for 'Kolbrix'"
default_title() { probe list | awk -F'\t' '$2 == "#32770" && $4 == "visible=1" { print $3 }' | grep -qx pirkamero; }
check "the box is captioned with the default title 'pirkamero'" default_title
no_icon_yet() { [[ $(tray_icon_count) -eq 0 ]]; }
check "nothing else of the program shows before it" no_icon_yet
probe press 'class:#32770' OK
check "after the box the program starts with its icon" wait_until 20 icon_docked
check "and runs its ticks" wait_until 10 main_window_id
unchecked_box() { [[ $(probe check class:PirkameroTForm1 'Automatikus indítás') == 0 ]]; }
check "the autostart box stays unchecked" unchecked_box
wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /f >/dev/null 2>&1

icon_double_click
check "the window shows" wait_until 10 main_visible

# --- The autostart box on the real registry. Under Wine every copy is one
# that its user, who owns it, could replace: a click is refused, and the
# Run value, which every user's log-on would run, stays absent.
absent() { ! run_key | grep -q Kolbrix; }
box_is() { [[ $(probe check class:PirkameroTForm1 'Automatikus indítás') == "$1" ]]; }
why="Cannot set data for 'Kolbrix': users other than administrators can change the program or its folder."
click_main 184 176
check "clicking 'Automatikus indítás' brings an error box" wait_until 10 one_error_box
check "which says why" error_box_says "$why"
title_caption() { grep -qE '^[0-9]+% szabad memória$' <<<"$(error_box_caption)"; }
check "captioned with the application title" title_caption
check "nothing is written" absent
check "OK closes it" close_error_box
check "the box goes back" wait_until 5 box_is 0
check "the Run value is still absent" absent

# --- Logging from the tray menu while the window is hidden.
read -r x y w h < <(geometry "$(main_window_id)")
xdotool mousemove $((x + w - 12)) $((y + 12)) sleep 0.2 click 1
wait_until 5 main_hidden
tray_menu 0
box_ticked() { [[ $(probe check class:PirkameroTForm1 Naplózás) == 1 ]]; }
check "'Naplózás' in the tray menu ticks the hidden box" wait_until 5 box_ticked
log_started() { [[ -s "$E2E_WORK/mem.log" ]]; }
check "and logging starts" wait_until 5 log_started

icon_double_click
wait_until 10 main_visible

# --- TrackBar1 at 1: 200 ms, five lines a second.
read -r cx cy < <(main_client)
label4_right() {
  import -window root -crop 110x12+$((cx + 8))+$((cy + 129)) "$E2E_WORK/label4.png" 2>/dev/null
  convert "$E2E_WORK/label4.png" -threshold 50% txt:- | awk -F'[,:]' '/#000000/ { if ($1 > r) r = $1 } END { print r + 0 }'
}
before=$(label4_right)
click_main 90 160   # the thumb of TrackBar1, at position 5
xdotool key Home
sleep 4.5
after=$(label4_right)
shorter() { [[ $after -lt $before && $after -gt $((before - 12)) ]]; }
check "Label4 loses a digit: 'Frissítés: 1000 ms' to '200 ms' (text ends at $before, then $after)" shorter
# The mean over the three whole seconds before the last one written: one
# second alone is at the mercy of the timer's jitter on a busy machine.
lines_per_second() {
  tail -n 40 "$E2E_WORK/mem.log" | cut -d' ' -f1 | uniq -c | tail -n 4 | head -n 3 |
    awk '{ n += $1 } END { printf "%.1f", n / 3 }'
}
# 200 ms gives five a second; 400 ms, the next position, gives 2.5.
five_a_second() { awk -v r="$(lines_per_second)" 'BEGIN { exit !(r >= 3.5 && r <= 6) }'; }
check "TrackBar1 at 1 logs about five lines a second ($(lines_per_second))" five_a_second
xdotool key End
sleep 0.5
xdotool key Home Right Right Right Right   # back to 1000 ms
tray_menu 0

# --- TrackBar2 at 0: alpha 5, never fully transparent.
click_main 280 200   # the thumb of TrackBar2, at position 10
xdotool key Home
alpha_is() { [[ $(probe alpha class:PirkameroTForm1) == "$1" ]]; }
check "TrackBar2 at 0 makes the window's alpha 5" wait_until 5 alpha_is 5
xdotool key End
check "TrackBar2 at 10 makes it opaque again" wait_until 5 alpha_is 255

# --- "Nulláz", then one tick: the three gauges agree.
bar_length() {  # $1 left, $2 top, $3 width of a gauge: pixels of its bar
  import -window root -crop $(($3 - 2))x1+$((cx + $1 + 1))+$((cy + $2 + 1)) "$E2E_WORK/row.png" 2>/dev/null
  convert "$E2E_WORK/row.png" txt:- | grep -vc -e '#FFFFFF' -e '^#'
}
percents() {  # every P whose bar has this length
  local len=$1 inner=$2 p
  for ((p = 0; p <= 100; p++)); do ((inner * p / 100 == len)) && printf '%d ' "$p"; done
}
same_percent() {
  local p
  for p in $g1; do [[ " $g2 " == *" $p "* && " $g3 " == *" $p "* ]] && return 0; done
  return 1
}
# Memory taken or freed elsewhere between the reset and the reading moves
# the minimum or maximum away again: up to three tries.
for attempt in 1 2 3; do
  click_main 144 136
  sleep 1.5
  g1=$(percents "$(bar_length 8 40 273)" 271)
  g2=$(percents "$(bar_length 8 104 129)" 127)
  g3=$(percents "$(bar_length 152 104 129)" 127)
  same_percent && break
done
check "after 'Nulláz' and a tick the three gauges agree ($g1/ $g2/ $g3)" same_percent

# --- The help message.
read -r cx cy < <(main_client)
xdotool mousemove $((cx + 15)) $((cy - 9)) sleep 0.2 click 1
wait_until 5 menu_open && menu_choose 1 2
help_open() { probe texts Information | grep -q 'Az adatok friss'; }
check "'Súgó' shows the help message titled 'Information'" wait_until 5 help_open
three_lines() { probe texts Information | grep -q $'Button\tOK'; }
check "with its one 'OK' button" three_lines
probe press Information OK || xdotool key Return
help_closed() { ! probe rect Information >/dev/null; }
wait_until 5 help_closed

# --- The About window.
open_about() {
  xdotool mousemove $((cx + 15)) $((cy - 9)) sleep 0.2 click 1
  wait_until 5 menu_open && menu_choose 0 2
  wait_until 5 about_visible
}
check "'Névjegy' opens the About window" open_about
check "the main window is disabled meanwhile" main_disabled
# The window manager may still be placing the window when it first shows, so
# the spot is read afresh and the click tried again if it landed elsewhere.
click_about_ok() {
  local ax ay attempt
  for attempt in 1 2 3; do
    read -r ax ay < <(probe client class:PirkameroTForm2) || return 1
    xdotool mousemove $((ax + 96)) $((ay + 204)) sleep 0.2 click 1
    wait_until 5 about_hidden && return 0
  done
  return 1
}
click_about_close() {
  local al at ar ab attempt
  for attempt in 1 2 3; do
    read -r al at ar ab < <(probe rect class:PirkameroTForm2) || return 1
    xdotool mousemove $((ar - 8)) $((at + 8)) sleep 0.2 click 1
    wait_until 5 about_hidden && return 0
  done
  return 1
}
# Where Wine and the X server have the About window, and the screen, for
# the log of a click that did not take.
about_diagnosis() {
  echo "  wine: $(probe list | awk -F'\t' '$2 == "PirkameroTForm2" || $2 == "#32768"' | tr '\t\n' ' ;')"
  local id
  for id in $(xdotool search --name '^Névjegy$' 2>/dev/null); do echo "  X: $id $(geometry "$id")"; done
  echo "  focus: $(probe focus class:PirkameroTForm2)"
  import -window root "${E2E_ARTIFACTS:-$E2E_WORK}/about-ok.png" 2>/dev/null
}
check "'OK' hides the About window" click_about_ok || about_diagnosis
check "and enables the main window" wait_until 5 main_enabled
open_about
check "the About window's close button hides it" click_about_close
check "and enables the main window" wait_until 5 main_enabled

# --- "Kilép" with the About window open.
open_about
tray_menu 2
ended() { ! program_running; }
check "'Kilép' with the About window open ends the program" wait_until 10 ended
no_icon() { [[ $(tray_icon_count) -eq 0 ]]; }
check "and the icon leaves the tray" wait_until 10 no_icon

scenario_end
