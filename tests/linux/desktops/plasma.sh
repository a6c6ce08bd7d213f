#!/usr/bin/env bash
# KDE Plasma: kwin, kded with its StatusNotifierWatcher module, and
# plasmashell's default bottom panel with its system tray, in a session of
# its own. The icon shows in the level colour; a click shows the window; a
# hovered icon shows its tooltip; a right click opens the menu the panel
# draws, whose items are chosen by their access keys. plasmashell
# restarted, and kded (the watcher) restarted: the icon comes back each
# time, and no window opens.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/panel_lib.sh"
source "$here/plasma_lib.sh"
plasma_session "$0" "$@" -- org.kde.ActivityManager org.kde.kglobalaccel org.kde.plasma.Notifications
scenario_begin plasma

plasma_x11_start || exit 1

bar=1280x60+0+740
panel_program_starts "$bar" 60

xdotool mousemove "$ix" "$iy" click 1
panel_window_shown "a click" plasma
sleep 0.5 # kwin has framed it before it is asked to close it
# Closed as the frame's close button does: the window manager is asked to
# close it (_NET_CLOSE_WINDOW) and sends the window WM_DELETE_WINDOW.
close_window() { wmctrl -i -c "$1"; }
close_window "$win"
check "closed through kwin it hides" wait_until 5 no_window_shown

plasma_tooltip_checked

panel_menu_key n
check "the menu's Naplózás writes mem.log" wait_until 5 logged
panel_menu_key n

kill "$PLASMA_PID"
wait "$PLASMA_PID" 2>/dev/null
panel_run plasmashell plasmashell
PLASMA_PID=$PANEL_PID
check "plasmashell restarted: the icon comes back" wait_until 90 icon_spot_in "$bar" ffff00
read -r ix iy _ <<<"$PANEL_SPOT"

plasma_kded_restart_checked "$bar"
panel_menu_key a
check "the menu's Ablakban shows the window" wait_until 5 window_shown
wait_until 5 window_active # kwin may keep the focus from it; then nothing moves
panel_menu_key k
panel_exit_checked "its Kilép"
scenario_end
