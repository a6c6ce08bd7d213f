#!/usr/bin/env bash
# The screen made smaller (RandR) while the window is shown near its
# bottom right corner, where the smaller screen does not reach: the window
# comes back onto the screen (its middle on it), and stays on it when the
# screen grows again. Xvfb grows no larger than it started, so it starts at
# 1280 x 1024 and is taken down to modes added to its output.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin screen_shrinks

start_desktop --screen 1280x1024 || exit 1
screen_is() {
  [[ $(xdpyinfo | awk '/dimensions:/ { print $2; exit }') == "$1" ]]
}
to_mode() { xrandr --output screen --mode "$1" --fb "$1" && screen_is "$1"; }
xrandr --newmode 800x600 0 800 0 0 0 600 0 0 0 2>/dev/null
xrandr --addmode screen 800x600
meminfo="$E2E_WORK/meminfo"
fake_meminfo "$meminfo" 2097152 524288
check "program starts and ticks" start_program --meminfo "$meminfo"
check "the icon docks in the tray" wait_until 10 icon_docked
check "a double-click shows the main window" show_window

# The middle of the window's client area, "X Y", lies on a screen W x H.
middle_within() {
  local x y w h
  read -r x y w h < <(window_rect "$WIN") || return 1
  ((x + w / 2 >= 0 && x + w / 2 < $1 && y + h / 2 >= 0 && y + h / 2 < $2))
}
middle_off() { ! middle_within "$@"; }
xdotool windowmove --sync "$WIN" 960 760
sleep 0.5
check "the window near the corner, its middle off an 800 x 600 screen ($(window_rect "$WIN"))" \
  middle_off 800 600
check "the screen shrinks to 800 x 600" to_mode 800x600
check "the window comes back onto it" wait_until 5 middle_within 800 600
check "the window is still shown" window_visible "$WIN"
on_small=$(window_rect "$WIN")
check "the screen grows to 1280 x 1024 again" to_mode 1280x1024
sleep 1
check "the window stays where it was put ($on_small, now $(window_rect "$WIN"))" \
  test "$(window_rect "$WIN")" = "$on_small"
stop_program
scenario_end
