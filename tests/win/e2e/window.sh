#!/usr/bin/env bash
# End to end: the main window seen from outside. Its frame, controls and
# sliders as laid out; snapping to the work area's edges; first focus, focus
# coming back on reactivation and the Tab order; the context menu from the
# mouse and the keyboard, its access keys and its check mark; the hints;
# the About window from the keyboard; the icon after the tray host restarts.
# scenario: timeout=300
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"

scenario_begin e2e_window
start_desktop || exit 1
start_program "$E2E_WORK" || { echo "FAIL - the program did not start"; exit 1; }
check "'Ablakban' shows the window" show_window_from_menu || exit 1

form() { probe form class:PirkameroTForm1; }
read -r cx cy < <(main_client)

# --- The frame: client area, caption buttons, layered.
read -r client style exstyle workarea < <(form)
style=${style#style=}
exstyle=${exstyle#exstyle=}
same() { [[ "$1" == "$2" ]]; }
check "the client area is 289 x 209 below the menu bar ($client)" same "$client" client=289x209
no_size_buttons() { (((style & 0x30000) == 0 && (style & 0x40000) == 0)); }
check "no minimize or maximize button, no sizing frame ($style)" no_size_buttons
layered() { (((exstyle & 0x80000) != 0)); }
check "the window is layered ($exstyle)" layered

# --- Every control at its bounds with its text.
children=$(probe children class:PirkameroTForm1)
while IFS='|' read -r name line; do
  has_child() { grep -qxF "$line" <<<"$children"; }
  check "$name: $(tr '\t' ' ' <<<"$line")" has_child
done <<'TABLE'
TrackBar1|msctls_trackbar32		0 144 289 33
Button1|Button	Nulláz	120 128 49 17
TrackBar2|msctls_trackbar32		0 192 289 17
CheckBox1|Button	Naplózás	224 128 65 17
CheckBox2|Button	Automatikus indítás	176 168 113 17
TABLE
slider() { probe slider class:PirkameroTForm1 "$1" "$2"; }
check "TrackBar1: 1 to 15 at 5, page 2, line 1, thumb 20, 15 ticks, no tooltip" \
  same "$(slider 50 160)" "pos=5 min=1 max=15 page=2 line=1 thumb=20 tics=15 tooltips=0"
check "TrackBar2: 0 to 10 at 10, page 2, line 1, thumb 10, 11 ticks, no tooltip" \
  same "$(slider 50 200)" "pos=10 min=0 max=10 page=2 line=1 thumb=10 tics=11 tooltips=0"

# --- Focus. Boxes are the controls' client-area bounds.
TB1="0 144 289 33" BTN="120 128 49 17" TB2="0 192 289 17" CB1="224 128 65 17" CB2="176 168 113 17"
focus_box() { probe focus class:PirkameroTForm1 | cut -f3; }
focused() { [[ "$(focus_box)" == "$1" ]]; }
slider_at() { [[ "$(slider "$1" "$2")" == "pos=$3 "* ]]; }
check "the first activation gives the focus to TrackBar1 ($(focus_box))" focused "$TB1"
xdotool key Left
check "the arrow keys then move TrackBar1 (5 to 4)" wait_until 3 slider_at 50 160 4
xdotool key Right
wait_until 3 slider_at 50 160 5

for step in "Tab $BTN" "Tab $TB2" "Tab $CB1" "Tab $CB2" "Tab $TB1" "shift+Tab $CB2" \
  "shift+Tab $CB1" "shift+Tab $TB2" "shift+Tab $BTN" "shift+Tab $TB1"; do
  read -r key box <<<"$step"
  xdotool key "$key"
  check "$key moves the focus to the control at $box" wait_until 3 focused "$box"
done

# TrackBar2's keys: Home, Page Down by 2, Right by 1, End.
xdotool key Tab Tab
wait_until 3 focused "$TB2"
for step in "Home 0" "Next 2" "Right 3" "End 10"; do
  read -r key pos <<<"$step"
  xdotool key "$key"
  check "$key on TrackBar2 gives position $pos" wait_until 3 slider_at 50 200 "$pos"
done

# Space on the focused check box ticks it.
xdotool key Tab
wait_until 3 focused "$CB1"
logging() { [[ $(probe check class:PirkameroTForm1 Naplózás) == "$1" ]]; }
xdotool key space
check "Space on CheckBox1 ticks it" wait_until 3 logging 1
xdotool key space
wait_until 3 logging 0

# Away and back: the focus returns to where it was.
xdotool mousemove 5 5 click 1
left_window() { [[ "$(probe focus class:PirkameroTForm1)" == none ]]; }
wait_until 3 left_window
xdotool mousemove $((cx + 100)) $((cy + 50)) click 1
check "reactivated, the window gives the focus back to CheckBox1" wait_until 3 focused "$CB1"

# --- The context menu opens at the pointer over anything in the client area.
menu_at() {
  local l t r b
  read -r l t r b < <(probe rect 'class:#32768') || return 1
  [[ $l -eq $1 && $t -eq $2 ]]
}
while IFS='|' read -r what x y; do
  xdotool mousemove $((cx + x)) $((cy + y)) sleep 0.2 click 3
  check "a right-click on $what opens the menu at the pointer" \
    wait_until 3 menu_at $((cx + x)) $((cy + y))
  close_menu
done <<'TABLE'
Gauge1|100|50
Label5 ("Maximum")|200|92
the free surface|100|188
Button1|140|136
TrackBar2|50|200
CheckBox2|250|176
TABLE
xdotool mousemove $((cx + 100)) $((cy - 9)) sleep 0.2 click 3
sleep 1.5
check "a right-click on the menu bar opens no menu" menu_closed
menu_closed || close_menu

xdotool mousemove $((cx + 100)) $((cy + 50)) click 1
for key in Menu shift+F10; do
  xdotool key "$key"
  check "$key opens the menu at the client area's top-left" wait_until 3 menu_at "$cx" "$cy"
  xdotool key Escape
  wait_until 3 menu_closed
done

# --- Access keys and the check mark beside "Naplózás".
check "no check mark while logging is off" unmarked
xdotool key Menu
wait_until 3 menu_open && xdotool key n
check "N in the menu chooses 'Naplózás': the box is ticked" wait_until 3 logging 1
check "and the menu shows the check mark" marked
click_main 232 136
check "unticking the box clears the box" wait_until 3 logging 0
check "and the check mark" unmarked
click_main 232 136
wait_until 3 logging 1
check "ticking the box sets the check mark" marked
xdotool key Menu
wait_until 3 menu_open && xdotool key n
wait_until 3 logging 0
check "'Naplózás' again clears it" unmarked

# --- Hints: after resting on each check box, and on nothing else.
hint_shown() {
  probe list | awk -F'\t' -v text="$1" '$2 == "tooltips_class32" && $3 == text && $4 == "visible=1"' |
    grep -q .
}
any_hint_shown() { probe list | awk -F'\t' '$2 == "tooltips_class32" && $4 == "visible=1"' | grep -q .; }
xdotool mousemove $((cx + 256)) $((cy + 136))
check "resting on CheckBox1 shows 'Egy fájlba menti az értékeket'" \
  wait_until 5 hint_shown "Egy fájlba menti az értékeket"
hint_gone() { ! hint_shown "$1"; }
check "the hint goes away while the pointer still rests" \
  wait_until 8 hint_gone "Egy fájlba menti az értékeket"
xdotool mousemove $((cx + 240)) $((cy + 176))
check "resting on CheckBox2 shows 'A program elindul a Windows-zal együtt'" \
  wait_until 5 hint_shown "A program elindul a Windows-zal együtt"
xdotool mousemove $((cx + 144)) $((cy + 136))
wait_until 8 hint_gone "A program elindul a Windows-zal együtt"
sleep 1.5
no_hint() { ! any_hint_shown; }
check "resting on Button1 shows no hint" no_hint

# --- The About window from the keyboard.
check "Alt+S then N opens the About window" open_about_by_keys
check "with the focus on 'OK'" same "$(probe focus class:PirkameroTForm2 | cut -f1-2)" $'Button\tOK'
xdotool key Escape
sleep 1
check "Esc leaves it open" about_visible
about=$(xdotool search --name '^Névjegy$' | head -n 1)
xdotool windowmove "$about" 40 60
about_moved() { [[ "$(probe rect class:PirkameroTForm2)" == "40 60 "* ]]; }
wait_until 3 about_moved
xdotool key Return
check "Enter presses 'OK': the About window hides" wait_until 3 about_hidden
check "and the main window is enabled again" wait_until 3 main_enabled
open_about_by_keys
check "shown again, it is where it was moved to ($(probe rect class:PirkameroTForm2))" about_moved
xdotool key Return
wait_until 3 about_hidden

# --- Snapping: an edge less than 10 pixels from the work area's edge, on
# either side, lands on it; at 10 it stays. Moved as a window manager moves
# it; read back from the program and from the X server.
main=$(main_window_id)
read -r wl wt wr wb <<<"$(tr ',' ' ' <<<"${workarea#workarea=}")"
read -r ml mt mr mb < <(probe rect class:PirkameroTForm1)
W=$((mr - ml)) H=$((mb - mt))
placed() {  # both views agree on x y
  local l t r b gx gy
  read -r l t r b < <(probe rect class:PirkameroTForm1)
  read -r gx gy _ < <(geometry "$main")
  [[ $l -eq $1 && $t -eq $2 && $gx -eq $1 && $gy -eq $2 ]]
}
xdotool windowmove "$main" 200 200
wait_until 3 placed 200 200
while read -r what x y ex ey; do
  xdotool windowmove "$main" "$x" "$y"
  check "$what" wait_until 3 placed "$ex" "$ey"
done <<TABLE
left-9-snaps $((wl + 9)) 200 $wl 200
left-10-stays $((wl + 10)) 200 $((wl + 10)) 200
left-beyond-by-5-snaps $((wl - 5)) 200 $wl 200
top-9-snaps 200 $((wt + 9)) 200 $wt
top-10-stays 200 $((wt + 10)) 200 $((wt + 10))
right-9-snaps $((wr - W - 9)) 200 $((wr - W)) 200
right-10-stays $((wr - W - 10)) 200 $((wr - W - 10)) 200
bottom-9-snaps 200 $((wb - H - 9)) 200 $((wb - H))
bottom-10-stays 200 $((wb - H - 10)) 200 $((wb - H - 10))
TABLE
# A real drag by the caption to 9 pixels from the left edge.
xdotool windowmove "$main" 200 200
wait_until 3 placed 200 200
xdotool mousemove 300 210 mousedown 1 sleep 0.3 mousemove 250 210 sleep 0.3 \
  mousemove $((wl + 109)) 210 sleep 0.5 mouseup 1
check "dragged to 9 pixels from the left edge, it lands on it" wait_until 3 placed "$wl" 200

# --- The tray host restarts: the icon comes back and still works.
tray_stop
tray_start
check "after the tray host restarts the icon is docked again" wait_until 20 icon_docked
ICON_XY=""
icon_answers() { icon_xy >/dev/null; }
# Wine 10 moves the icon into a tray window of its own when the host goes
# and, when a host comes back, docks the icon's X window there while the
# icon itself stays in Wine's window: it is drawn but answers no click,
# there or in Wine's window (removing and adding it again at a
# TaskbarCreated, tried, changed nothing). Wine 8 docks it whole.
if ! host_restart_docks_anew; then
  echo "skip - and answers a right press with its menu (Wine $(wine_major) does not dock it whole again)"
else
  check "and answers a right press with its menu" icon_answers
fi

# --- K in the context menu chooses "Kilép".
read -r cx cy < <(main_client)
xdotool mousemove $((cx + 100)) $((cy + 50)) click 1
xdotool key Menu
wait_until 3 menu_open && xdotool key k
ended() { ! program_running; }
check "K in the window's context menu chooses 'Kilép'" wait_until 10 ended
no_icon() { [[ $(tray_icon_count) -eq 0 ]]; }
check "and the icon leaves the tray" wait_until 10 no_icon

scenario_end
