#!/usr/bin/env bash
# The autostart store refusing writes: a read-only autostart folder of an
# unprivileged user. Ticking "Automatikus indítás" cannot write the entry:
# the user is told ("Failed to set data for 'Kolbrix'.") and the box goes
# back to the truth, unticked. With an entry already there, the box starts
# ticked (the truth, though it cannot be renewed); unticking cannot remove
# it: the user is told and the box stays ticked. The box's state is read
# from the trace and from its pixels on the screen.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/linux_lib.sh"
scenario_begin linux_autostart_refused

home="$E2E_WORK/home"
config="$home/config"
folder="$config/autostart"
entry="$folder/Kolbrix.desktop"
user_dir "$home"
user_dir "$config"
user_dir "$folder"
chmod 555 "$folder"

box_state() { grep '^pirkamero: checkbox2:' "$PROG_TRACE" | tail -n 1 | sed 's/.*: //'; }
box_states() { grep -c '^pirkamero: checkbox2:' "$PROG_TRACE" || true; }
states_beyond() { test "$(box_states)" -gt "$1"; }

# Dark pixels inside CheckBox2's square (at 176,168 of the 289 x 209 client
# area below the menu bar), its border left out, which the focus darkens:
# the tick mark, drawn only when the box is ticked.
box_ink() {
  local rect shot="$E2E_WORK/shot.png" top
  rect=$(window_rect "$win") || return 1
  set -- $rect
  top=$(($2 + $4 - 209))
  screenshot "$shot"
  convert "$shot" -crop "9x9+$(($1 + 179))+$((top + 171))" +repage -colorspace Gray \
    -threshold 40% -negate -format '%[fx:round(mean*w*h)]' info:
}

# Shows the window and presses Space on CheckBox2 (four tabs from
# TrackBar1, which has the focus at the first activation).
show_and_activate() {
  tray_double_click_of "$PROG_PID"
  wait_until 10 main_window_exists_of "$PROG_PID" || return 1
  win=$(main_window_of "$PROG_PID")
  wait_until 5 window_visible "$win" || return 1
  sleep 0.6
  xdotool windowactivate --sync "$win" 2>/dev/null
  sleep 0.3
}
click_box() {
  local n
  n=$(box_states)
  xdotool key Tab Tab Tab Tab space
  wait_until 5 states_beyond "$n"
}

start_desktop || exit 1
check "program starts as an unprivileged user with a read-only autostart folder" \
  launch_program "$home" --user --config "$config"
check "the icon docks" wait_until 10 icon_docked
check "the box starts unticked: no entry" test "$(box_state)" = unchecked
check "the window shows" show_and_activate
unticked_ink=$(box_ink)
check "ticking it is answered" click_box
check "an error box tells the user" wait_until 5 error_box_open
check "it says Failed to set data for 'Kolbrix' ($(last_report "$PROG_TRACE"))" \
  error_box_says "Failed to set data for 'Kolbrix'"
check "captioned with the application title ($(error_box_caption))" \
  grep -qE '^[0-9]+% szabad memória$' <<<"$(error_box_caption)"
check "the box went back to the truth: unticked" test "$(box_state)" = unchecked
check "no entry was written" test ! -e "$entry"
check "OK closes the error box" close_error_box
ink=$(box_ink)
check "on the screen the box is unticked ($ink dark pixels, as at start: $unticked_ink)" \
  test "$ink" -eq "$unticked_ink"
stop_program

# An entry already there, in the same read-only folder.
chmod 755 "$folder"
printf '[Desktop Entry]\nType=Application\nExec="/old/place/pirkamero"\n' >"$entry"
chown "$FAULT_UID:$FAULT_GID" "$entry"
chmod 555 "$folder"
cp "$entry" "$E2E_WORK/entry.before"
check "program starts again" launch_program "$home" --user --config "$config"
check "the icon docks" wait_until 10 icon_docked
check "the box starts ticked: the entry is there" test "$(box_state)" = checked
sleep 1
check "nothing to tell at start: the user asked for nothing" no_error_box
check "the entry is left as it was (it cannot be renewed)" cmp -s "$entry" "$E2E_WORK/entry.before"
check "the window shows" show_and_activate
ticked_ink=$(box_ink)
check "on the screen the box is ticked ($ticked_ink dark pixels, unticked: $unticked_ink)" \
  test "$ticked_ink" -gt $((unticked_ink + 10))
check "unticking it is answered" click_box
check "an error box tells the user" wait_until 5 error_box_open
check "it says Failed to delete data for 'Kolbrix' ($(last_report "$PROG_TRACE"))" \
  error_box_says "Failed to delete data for 'Kolbrix'"
check "the box stays at the truth: ticked" test "$(box_state)" = checked
check "the entry is still there" cmp -s "$entry" "$E2E_WORK/entry.before"
check "OK closes the error box" close_error_box
ink=$(box_ink)
check "on the screen the box is still ticked ($ink dark pixels)" test "$ink" -eq "$ticked_ink"
scenario_end
