#!/usr/bin/env bash
# LXQt's panel (lxqt-panel, with its default layout: a status notifier
# area on the bottom panel) under openbox, in a session of its own. The icon
# shows in the level colour; a click shows the window; a right click opens
# the menu the panel draws, whose items are chosen by their access keys;
# a hovered icon shows its tooltip; the panel restarted, the icon comes
# back, and no window opens.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/panel_lib.sh"
panel_session "$0" "$@" --
scenario_on_exit panel_cleanup
scenario_begin lxqt_panel

start_desktop --no-tray --screen 1280x800 || exit 1
# Without /usr/share in the folders the panel finds no default layout.
export XDG_CURRENT_DESKTOP=LXQt XDG_CONFIG_DIRS=/etc/xdg:/usr/share
panel_run panel lxqt-panel
check "lxqt-panel starts with its watcher and host" wait_until 30 panel_has_host

bar=1280x48+0+752
panel_program_starts "$bar" 10

xdotool mousemove "$ix" "$iy" click 1
panel_window_shown "a click" lxqt_panel
click_close_button "$win"
check "the close button hides it" wait_until 5 no_window_shown

# The tooltip: drawn over the bare black root window above the hovered
# icon, where nothing is before (the share of lit pixels in a box there).
lit_above_icon() {
  # ImageMagick 7 (Debian 13) prints a line 'list' before -fx's figure:
  # the figure is the last line.
  screenshot "$E2E_WORK/tip.png"
  convert "$E2E_WORK/tip.png" -crop "400x80+$((ix - 200))+$((iy - 100))" +repage \
    -fx 'r + g + b > 0.1' -format '%[fx:mean]' info: | tail -n 1
}
tip_shown() { awk "BEGIN { exit !($(lit_above_icon) > 0.02) }"; }
xdotool mousemove "$ix" $((iy - 300))
sleep 0.5
before=$(lit_above_icon)
check "nothing drawn above the icon before ($before)" awk "BEGIN { exit !($before < 0.02) }"
xdotool mousemove "$((ix - 1))" "$iy" sleep 0.3 mousemove "$ix" "$iy" sleep 0.3 mousemove "$((ix + 1))" "$iy"
check "hovered, the icon shows its tooltip" wait_until 5 tip_shown
xdotool mousemove "$ix" $((iy - 300))

panel_menu_key n
check "the menu's Naplózás writes mem.log" wait_until 5 logged
panel_menu_key n

before=$(bus_name_owner org.kde.StatusNotifierWatcher)
kill "$PANEL_PID"
wait "$PANEL_PID" 2>/dev/null
panel_run panel lxqt-panel
check "the panel restarted: a new watcher" wait_until 30 panel_has_host
check "the icon comes back" wait_until 10 item_registered
check "and shows, yellow" wait_until 10 icon_spot_in "$bar" ffff00
read -r ix iy _ <<<"$PANEL_SPOT"
check "no window opened" no_window_shown
panel_menu_key a
check "the menu's Ablakban shows the window" wait_until 5 window_shown
check "and it takes the focus" wait_until 5 window_active
panel_menu_key k
panel_exit_checked "its Kilép"
scenario_end
