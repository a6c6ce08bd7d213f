#!/usr/bin/env bash
# GNOME Shell (X11) with Debian's AppIndicator extension, the panel most
# GNOME users have for tray icons, in a session of its own on the virtual
# display. The icon shows in the top bar in the level colour (the extension
# draws it slightly translucent); a click opens the menu the shell draws,
# whose items are chosen with the keyboard; a double click shows the
# window. Then the shell restarts RESTARTS times (default 5) while the
# program runs: the icon comes back every time, and no window opens.
#   gnome_shell.sh [RESTARTS]
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/panel_lib.sh"
source "$here/gnome_lib.sh"
panel_session "$0" "$@" -- ca.desrt.dconf
restarts=${1:-5}
scenario_on_exit panel_cleanup
scenario_begin gnome_shell "($restarts restarts)"

start_desktop --bare --screen 1280x800 || exit 1
panel_system_bus || exit 1
gnome_settings
export XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME
watcher_owner() { bus_name_owner org.kde.StatusNotifierWatcher; }
watcher_replaced() {
  local owner
  owner=$(watcher_owner)
  [[ -n "$owner" && "$owner" != "$1" ]]
}
shell_start
check "GNOME Shell starts with the extension's watcher" wait_until 60 panel_has_host
check "out of the overview it starts in" leave_overview

top_bar=300x32+980+0
panel_program_starts "$top_bar" 10

xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 100 1
panel_window_shown "a double click" gnome_shell
# Closed as the title bar's button does: the shell is asked to close it
# (_NET_CLOSE_WINDOW). Alt+F4 right after the shell left its overview went
# nowhere in some runs.
close_window() { wmctrl -i -c "$1"; }
close_window "$win"
check "closed through the shell it hides" wait_until 5 no_window_shown

# The shell restarted in place (--replace), as after an update or a crash:
# each time a new watcher, and the icon must come back and stay (the
# extension may take an item and drop it a second later).
back=0
for ((i = 1; i <= restarts; i++)); do
  before=$(watcher_owner)
  shell_start
  if wait_until 60 watcher_replaced "$before" &&
    wait_until 30 item_registered && wait_until 10 icon_spot_in "$top_bar" ffff00 &&
    sleep 3 && item_registered && icon_spot_in "$top_bar" ffff00; then
    back=$((back + 1))
  else
    echo "  restart $i: the icon did not come back"
    grep -a 'AppIndicators' "$E2E_WORK/shell.log" | tail -n 3
  fi
done
check "restarted $restarts times: the icon came back $back times" test "$back" -eq "$restarts"
check "no window opened meanwhile" no_window_shown
read -r ix iy _ <<<"$PANEL_SPOT"
((restarts > 0)) && check "out of the overview again" leave_overview

gnome_menu_logging_checked
menu_choose 2
check "the second item: Ablakban shows the window" wait_until 5 window_shown
win=$(xdotool search --onlyvisible --name 'szabad$' | head -n 1)
close_window "$win"
wait_until 5 no_window_shown
menu_choose 3
panel_exit_checked "the third item: Kilép"
scenario_end
