#!/usr/bin/env bash
# waybar, the bar many sway users run instead of swaybar, with its tray
# module, on sway (native Wayland) in a window of the virtual X display, so
# that xdotool gives it real pointer clicks. The icon shows in the level
# colour, a click shows the window; waybar restarted, the icon comes back
# and no window opens; the menu waybar draws has the three items.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/sway_lib.sh"
sway_enter "$0" "$@"
WAYBAR_PID=""
waybar_cleanup() {
  if [[ -n "$WAYBAR_PID" ]]; then
    kill "$WAYBAR_PID" 2>/dev/null || true
    wait "$WAYBAR_PID" 2>/dev/null || true
  fi
  sway_cleanup
  desktop_stop
}
scenario_on_exit waybar_cleanup
scenario_begin waybar

start_desktop --bare || exit 1
sway_start 1 x11 || exit 1
cat >"$E2E_WORK/waybar.json" <<'CONF'
{ "layer": "top", "position": "bottom", "height": 30,
  "modules-right": ["tray"], "tray": { "icon-size": 16, "spacing": 4 } }
CONF
waybar_start() {
  WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" waybar -c "$E2E_WORK/waybar.json" \
    >"$E2E_WORK/waybar.log" 2>&1 &
  WAYBAR_PID=$!
}
waybar_start
check "waybar starts with its tray as a host" wait_until 30 panel_has_host

# The program reads this machine's memory here: the icon's colour is that
# of the level its trace reports.
check "program starts on Wayland" start_wayland_program
check "the icon registers" wait_until 10 item_registered
check "no window at start" sway_window_gone 'szabad$'
level=$(last_tick | sed -n 's/.* level=\([a-z]*\).*/\1/p')
case "$level" in
  green) colour=00ff00 ;;
  yellow) colour=ffff00 ;;
  *) colour=ff0000 ;;
esac
spot=""
find_icon() {
  grim "$E2E_WORK/shot.png" &&
    convert "$E2E_WORK/shot.png" -crop 1024x30+0+738 +repage "$E2E_WORK/bar.png" &&
    spot=$("$SNI_PY" "$here/colour_spot.py" "$E2E_WORK/bar.png" "$colour" 24) &&
    [[ -n "$spot" && $(cut -d' ' -f3 <<<"$spot") -ge 20 ]]
}
check "the icon shows on the bar in the level colour ($level)" wait_until 10 find_icon
read -r ix iy _ <<<"$spot"
iy=$((iy + 738))
click() { DISPLAY=$SWAY_X_DISPLAY xdotool mousemove "$ix" "$iy" click "$1"; }
click 1
check "a click shows the window" wait_until 5 sway_window_shown 'szabad$'
check "every text fits its control" texts_fit
swaymsg "[title=\"szabad\$\"] kill" >/dev/null
check "closing hides it" wait_until 5 sway_window_gone 'szabad$'

kill "$WAYBAR_PID"
wait "$WAYBAR_PID" 2>/dev/null
waybar_start
check "waybar restarted: the icon registers again" wait_until 30 item_registered
check "and shows in the level colour" wait_until 10 find_icon
read -r ix iy _ <<<"$spot"
iy=$((iy + 738))
check "no window opened" sway_window_gone 'szabad$'
click 1
check "a click on the new icon shows the window" wait_until 5 sway_window_shown 'szabad$'
swaymsg "[title=\"szabad\$\"] kill" >/dev/null
wait_until 5 sway_window_gone 'szabad$'

# The menu waybar draws (GTK's), from a right click. sway gives a bar's
# menus no keyboard, so its items are clicked: three rows of one height in
# the menu's white box.
menu_item() {
  local row=$1 left top right bottom
  click 3
  sleep 1
  grim "$E2E_WORK/menu.png" &&
    convert "$E2E_WORK/menu.png" -crop "400x320+$((ix - 350))+$((iy - 300))" +repage \
      "$E2E_WORK/menu-box.png" || return 1
  read -r left top right bottom < <("$SNI_PY" "$here/colour_spot.py" --box "$E2E_WORK/menu-box.png" ffffff)
  [[ -n "$bottom" ]] || return 1
  # A pointer that jumps onto an item of a menu just opened does not always
  # select it (seen here for the middle one, every time); it does once the
  # pointer moves again over it.
  DISPLAY=$SWAY_X_DISPLAY xdotool mousemove $((ix - 350 + right - 20)) \
    $((iy - 300 + top + (bottom - top) * (2 * row - 1) / 6)) sleep 0.3 \
    mousemove_relative 1 0 sleep 0.3 click 1
}
logged() { test -s "$E2E_WORK/mem.log"; }
menu_item 2
check "the menu's second item, Ablakban, shows the window" wait_until 5 sway_window_shown 'szabad$'
menu_item 1
check "its first, Naplózás, writes mem.log" wait_until 5 logged
menu_item 1
menu_item 3
await_exit 5
check "its third, Kilép, ends the program with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
scenario_end
