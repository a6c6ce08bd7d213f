#!/usr/bin/env bash
# End to end: the main window shown, hidden and shown again. Its controls
# and the common-controls library wait for a showing; the controls are
# released when the window is hidden, the library stays. Whatever changed meanwhile (logging switched from
# the tray menu, the figures of the hidden ticks) shows when they come back,
# and what the user set (sliders, check boxes, the window's place, the
# focus, the About window's place) is as it was left. The keyboard works on
# the controls built again. The program runs
# in a mount namespace of its own where a fake /proc/meminfo sets the free
# share, so the gauges and the warning label have known values.
# scenario: timeout=420
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"

scenario_cleanup() {
  wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /f >/dev/null 2>&1
}
scenario_begin e2e_show_again
start_desktop || exit 1
wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /f >/dev/null 2>&1

fake="$E2E_WORK/meminfo"
same() { [[ "$1" == "$2" ]]; }
no_common_controls() { ! common_controls_loaded; }
# Released at a hiding: the main window's controls and their tips (the
# window lives on), and the About window.
view_released() {
  program_classes | cut -f1 | grep -qx PirkameroTForm1 && [[ -z "$(library_windows)" ]] &&
    ! program_classes | cut -f1 | grep -qx PirkameroTForm2
}
log_lines() { LC_ALL=C grep -c '' "$E2E_WORK/mem.log" 2>/dev/null || echo 0; }
log_grows() {
  local before
  before=$(log_lines)
  sleep 3.5
  (($(log_lines) > before))
}
log_still() { ! log_grows; }
hide_by_close_button() {
  local x y w h
  read -r x y w h < <(geometry "$(main_window_id)")
  xdotool mousemove $((x + w - 12)) $((y + 12)) sleep 0.2 click 1
  wait_until 5 main_hidden
}
# Alt+F4 reaches the window through the focused control's own code.
hide_by_alt_f4() {
  xdotool windowactivate --sync "$(main_window_id)" key alt+F4
  wait_until 5 main_hidden
}
show_by_icon() {
  icon_double_click
  wait_until 10 main_visible
}

# Pixels of exactly #RRGGBB in a box of the client area.
client_pixels() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5 cx cy
  read -r cx cy < <(main_client)
  import -window root -crop "${w}x$h+$((cx + x))+$((cy + y))" "$E2E_WORK/box.png" 2>/dev/null
  convert "$E2E_WORK/box.png" txt:- | grep -ci "#$colour" || true
}
# A strip of the client area, as a fingerprint: the same text in the same
# font gives the same pixels.
strip() {
  local x=$1 y=$2 w=$3 h=$4 cx cy
  read -r cx cy < <(main_client)
  import -window root -crop "${w}x$h+$((cx + x))+$((cy + y))" "$E2E_WORK/strip.png" 2>/dev/null
  md5sum <"$E2E_WORK/strip.png" | cut -d' ' -f1
}
# Bar of a gauge (left top width): its pixels in the first inner row, which
# the centred text does not reach.
bar_length() {
  local cx cy
  read -r cx cy < <(main_client)
  import -window root -crop $(($3 - 2))x1+$((cx + $1 + 1))+$((cy + $2 + 1)) "$E2E_WORK/row.png" 2>/dev/null
  convert "$E2E_WORK/row.png" txt:- | grep -vc -e '#FFFFFF' -e '^#'
}
# The bar shows P% (give or take one, as the fake's figures round).
bar_at() {
  local length p inner=$(($3 - 2))
  length=$(bar_length "$1" "$2" "$3")
  for p in $(($4 - 1)) "$4" $(($4 + 1)); do ((inner * p / 100 == length)) && return 0; done
  return 1
}
box_is() { [[ $(probe check class:PirkameroTForm1 "$1") == "$2" ]]; }
slider() { probe slider class:PirkameroTForm1 "$1" "$2" | cut -d' ' -f1; }
slider_is() { [[ $(slider "$1" "$2") == "$3" ]]; }
focus_box() { probe focus class:PirkameroTForm1 | cut -f3; }
focus_on() { [[ $(probe focus class:PirkameroTForm1 | cut -f2) == "$1" ]]; }
same_focus_box() { [[ $(focus_box) == "$1" ]]; }
same_alpha() { [[ $(probe alpha class:PirkameroTForm1) == "$1" ]]; }
placed() {
  local l t r b gx gy
  read -r l t r b < <(probe rect class:PirkameroTForm1)
  read -r gx gy _ < <(geometry "$(main_window_id)")
  [[ $l -eq $1 && $t -eq $2 && $gx -eq $1 && $gy -eq $2 ]]
}

# Another copy's registration, which ticks the autostart box at start: under
# Wine a click on the box is refused, as every copy there is one that its
# user could replace.
wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix /t REG_SZ \
  /d '"C:\Program Files\Pirkamero\pirkamero.exe"' /f >/dev/null 2>&1
set_free_share 50 "$fake"
start_program_in_namespace "$E2E_WORK" "$fake" || { echo "FAIL - the program did not start"; exit 1; }
check "the icon docks" wait_until 15 icon_docked
# Nothing may ask for the controls before the first showing: no probe of
# them until then.
check "never shown, the program has not loaded the common controls" no_common_controls

# --- Logging from the tray menu before the window was ever shown.
tray_menu 0
check "'Naplózás' from the tray menu starts logging before any showing" wait_until 10 log_grows
check "still without the common controls" no_common_controls

check "the first showing" show_by_icon || exit 1
read -r centred_left centred_top _ < <(probe rect class:PirkameroTForm1)
check "loads the common controls" common_controls_loaded
check "CheckBox1 shows the logging switched on from the menu" box_is Naplózás 1
check "and the menu's check mark with it" marked
check "CheckBox2 shows the registration found at start" box_is 'Automatikus indítás' 1

# --- The user's settings: TrackBar1 at 15 (3000 ms, so the figures shown
# at the next showing cannot wait for a tick after it), TrackBar2 at 8
# (alpha 205), logging unticked last (the focus stays there), and the
# window moved; autostart stays ticked from the start.
click_main 90 160
xdotool key End
click_main 280 200
xdotool key Left Left
click_main 232 136
check "TrackBar1 at 15" wait_until 3 slider_is 50 160 pos=15
check "TrackBar2 at 8" wait_until 3 slider_is 50 200 pos=8
check "logging unticked" wait_until 3 box_is Naplózás 0
xdotool windowmove "$(main_window_id)" 100 120
check "the window moved to 100,120" wait_until 3 placed 100 120
label2_before=$(strip 8 0 200 13)
label4_before=$(strip 8 128 110 13)
focus_before=$(focus_box)

# ROUND HIDE SHARE MAX LOGGING COLOUR WARNED: hidden by HIDE (the close
# button or Alt+F4), which releases its controls; the free share set
# to SHARE and logging switched from the tray menu; shown again, the figures
# of the latest tick (the maximum since start MAX, the minimum 5%, the
# level's colour, the warning label), everything the user set as it was
# left, and the keyboard moving the focus among the controls built anew.
while read -r round hide share max logging colour warned; do
  check "$round: $hide hides the window" "hide_by_$hide"
  check "$round: hidden, its controls are released" wait_until 5 view_released
  check "$round: the common controls stay" common_controls_loaded
  check "$round: the program lives on" program_running || break
  set_free_share "$share" "$fake"
  tray_menu 0
  if ((logging)); then
    check "$round: logging switched on from the menu while hidden" wait_until 10 log_grows
  else
    check "$round: logging switched off from the menu while hidden" wait_until 10 log_still
  fi
  sleep 3.5 # a tick at 3000 ms
  check "$round: shown again" show_by_icon || break
  check "$round: where it was left" placed 100 120
  check "$round: the caption has the hidden ticks' figures ($(main_caption))" percent_near "$share"
  check "$round: Gauge1 at $share% ($(bar_length 8 40 273) px)" bar_at 8 40 273 "$share"
  check "$round: Gauge1 in the level's colour #$colour" test "$(client_pixels 9 41 271 1 "$colour")" -gt 0
  check "$round: Gauge2 at the minimum, 5% ($(bar_length 8 104 129) px)" bar_at 8 104 129 5
  check "$round: Gauge3 at the maximum, $max% ($(bar_length 152 104 129) px)" bar_at 152 104 129 "$max"
  red=$(client_pixels 8 72 273 16 FF0000)
  if ((warned)); then
    check "$round: Label7 shown ($red red pixels)" test "$red" -gt 0
  else
    check "$round: Label7 hidden ($red red pixels)" test "$red" -eq 0
  fi
  check "$round: Label2, the total, as before" same "$(strip 8 0 200 13)" "$label2_before"
  check "$round: Label4 as before (3000 ms)" same "$(strip 8 128 110 13)" "$label4_before"
  check "$round: TrackBar1 still at 15" same "$(slider 50 160)" pos=15
  check "$round: TrackBar2 still at 8" same "$(slider 50 200)" pos=8
  check "$round: the window's alpha still 205" same "$(probe alpha class:PirkameroTForm1)" 205
  check "$round: autostart still ticked" box_is 'Automatikus indítás' 1
  check "$round: CheckBox1 follows the menu ($logging)" box_is Naplózás "$logging"
  if ((logging)); then
    check "$round: the menu's check mark is set" marked
  else
    check "$round: the menu's check mark is clear" unmarked
  fi
  check "$round: the focus is back on CheckBox1 ($(focus_box))" same "$(focus_box)" "$focus_before"
  check "$round: loads the common controls again" common_controls_loaded
  xdotool key Tab
  check "$round: Tab moves the focus to CheckBox2" wait_until 3 focus_on 'Automatikus indítás'
  xdotool key shift+Tab
  check "$round: Shift+Tab brings it back" wait_until 3 focus_on Naplózás
done <<'TABLE'
red-5%,logging-on close_button 5 50 1 FF0000 1
green-60%,logging-off alt_f4 60 60 0 00FF00 0
yellow-25%,logging-on alt_f4 25 60 1 FFFF00 0
TABLE

# --- The keyboard on a slider built again: from CheckBox1 Shift+Tab goes
# to TrackBar2, moved one step right; kept through the next release.
xdotool key shift+Tab
check "Shift+Tab from CheckBox1 goes to TrackBar2" wait_until 3 same_focus_box "0 192 289 17"
xdotool key Right
check "Right moves TrackBar2 to 9" wait_until 3 slider_is 50 200 pos=9
check "the window's alpha follows (230)" wait_until 3 same_alpha 230
check "Alt+F4 with the focus on the slider hides the window" hide_by_alt_f4
check "its controls are released" wait_until 5 view_released
check "shown again" show_by_icon
check "TrackBar2 still at 9" same "$(slider 50 200)" pos=9
check "the focus is back on TrackBar2 ($(focus_box))" same "$(focus_box)" "0 192 289 17"

# --- The About window after a showing that built the view again: opened
# from the menu bar, moved, closed; the main window hidden and shown again;
# opened again, it is where it was left, with its button working.
about_at() { [[ "$(probe rect class:PirkameroTForm2)" == "$1 $2 "* ]]; }
check "Alt+S then N opens the About window" open_about_by_keys
read -r about_centred_left about_centred_top _ < <(probe rect class:PirkameroTForm2)
check "with the focus on 'OK'" same "$(probe focus class:PirkameroTForm2 | cut -f1-2)" $'Button\tOK'
xdotool windowmove "$(xdotool search --name '^Névjegy$' | head -n 1)" 40 60
check "moved to 40,60" wait_until 3 about_at 40 60
xdotool key Return
check "Enter on 'OK' closes it" wait_until 3 about_hidden
check "and the main window is enabled again" wait_until 3 main_enabled
check "the close button hides the main window" hide_by_close_button
check "the About window is released with the view" wait_until 5 view_released
check "shown again" show_by_icon
check "the About window opens again" open_about_by_keys
check "where it was left ($(probe rect class:PirkameroTForm2))" about_at 40 60
check "with the focus on 'OK' again" same "$(probe focus class:PirkameroTForm2 | cut -f1-2)" $'Button\tOK'
xdotool key Return
check "Enter on 'OK' closes it again" wait_until 3 about_hidden
check "and the main window is enabled again" wait_until 3 main_enabled
check "the program lives on" program_running

# --- A kept place that no monitor shows any more, as after a resolution
# was lowered or a monitor removed while the windows were hidden: the About
# window closed off every monitor, the main window moved off them while
# hidden; shown again, each comes back centred where it was first shown.
check "the About window opens once more" open_about_by_keys
check "is moved off every monitor" probe move class:PirkameroTForm2 3000 2000
xdotool key Return
check "and closed there" wait_until 3 about_hidden
check "opened again, it comes back onto the screen" open_about_by_keys
check "centred where it was first shown ($(probe rect class:PirkameroTForm2))" \
  about_at "$about_centred_left" "$about_centred_top"
xdotool key Return
check "and closes again" wait_until 3 about_hidden
check "the close button hides the main window" hide_by_close_button
check "the main window, hidden, is moved off every monitor" probe move class:PirkameroTForm1 3000 2000
check "shown again" show_by_icon
check "it is back where it was first shown, centred ($centred_left,$centred_top)" \
  placed "$centred_left" "$centred_top"
check "the program lives on" program_running

scenario_end
