#!/usr/bin/env bash
# GNOME Shell as a Wayland compositor (as most GNOME users now run it) with
# Debian's AppIndicator extension, and the program as a native Wayland
# client. The shell runs nested, in a window of the virtual X display, so
# that xdotool gives the session real pointer clicks and keys. The icon
# shows in the top bar in the level colour; a double click shows the window
# raised and with the keyboard focus (the extension hands the program an
# activation token first); closing it hides it; the menu the shell draws
# works. The compositor is the session, so the shell cannot restart in
# place: the extension is disabled and enabled again instead, and the icon
# comes back with no window opening.
# scenario: only-on=trixie
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/panel_lib.sh"
source "$here/gnome_lib.sh"
panel_session "$0" "$@" -- ca.desrt.dconf
scenario_on_exit panel_cleanup
scenario_begin gnome_wayland

start_desktop --bare --screen 1280x800 || exit 1
panel_system_bus || exit 1
gnome_settings
# As root the shell greets with a banner over the top of the screen; banners
# off, the notices go to the list alone.
gsettings set org.gnome.desktop.notifications show-banners false
# No animations: a window is counted on the screen once it is mapped, not
# halfway through its growing in.
gsettings set org.gnome.desktop.interface enable-animations false
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
# The shell's output fills the virtual display, its window at the top left:
# screen and session coordinates are the same. No Xwayland: every client
# here is a Wayland one. logind's folder is hidden as in gnome_shell.sh.
export WAYLAND_DISPLAY=wayland-pirkamero
MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x800 panel_run shell unshare -m sh -c \
  'mount -t tmpfs none /run/systemd 2>/dev/null; exec gnome-shell --nested --wayland --no-x11 --wayland-display "$WAYLAND_DISPLAY"'
check "GNOME Shell starts on Wayland with the extension's watcher" wait_until 60 panel_has_host

# The windows as the shell tells them: a helper that owns a name the shell
# answers (see shell_windows.py).
panel_run shell-windows "$SNI_PY" "$here/shell_windows.py" serve
shell_windows() { "$SNI_PY" "$here/shell_windows.py" list; }
check "the shell tells its windows" wait_until 10 shell_windows
# Our window: "FOCUS WIDTH HEIGHT" of the one whose title ends in szabad.
# X does not see Wayland windows: the checks of panel_lib.sh that ask
# whether it shows ask the shell here.
our_window() { shell_windows | awk '$NF ~ /szabad$/ { print $1, $2, $3; found = 1 } END { exit !found }'; }
window_shown() { our_window >/dev/null; }
no_window_shown() { shell_windows >/dev/null && ! window_shown; }
window_focused() { [[ "$(our_window)" == 1\ * ]]; }

check "out of the overview it starts in" leave_overview

top_bar=300x32+980+0
panel_program_starts "$top_bar" 10 --platform wayland

# Another window has the focus and fills the work area when the icon is
# double clicked: the program's window must come up over it and take the
# focus, as the activation token allows.
cover_shown() { shell_windows | grep -q ' cover$'; }
cover_focused() { shell_windows | grep -q '^1 .* cover$'; }
panel_cover_up 1280x768+0+32 640 600
# The extension hands the item its token before Activate; the shell logs a
# warning when the item refuses it.
panel_watch_tokens
xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 100 1
check "a double click shows the window" wait_until 5 window_shown
check "the extension handed the program an activation token" test "$(tokens)" -ge 1
check "and the program took it" bash -c "! grep -a 'failed to provide activation token' '$E2E_WORK/shell.log'"
check "it has the keyboard focus" wait_until 5 window_focused
sleep 0.5
w=0 h=0
read -r _ w h < <(our_window)
panel_over_cover_checked gnome_wayland "$w" "$h"
# The window alone, kept too: where the cover's blue went.
box=$(convert "$E2E_WORK/before.png" "$E2E_WORK/shown.png" -crop "$COVER_AREA" +repage \
  -fx 'u.b > 0.8 && u.r < 0.3 && u.g < 0.3 && !(v.b > 0.8 && v.r < 0.3 && v.g < 0.3)' \
  -delete 1 -format '%@' info: | tail -n 1)
convert "$E2E_WORK/shown.png" -crop "$COVER_AREA" +repage -crop "$box" +repage "$PANEL_SHOTS/gnome_wayland.png"
echo "    kept $PANEL_SHOTS/gnome_wayland.png ($box of the work area) and gnome_wayland-screen.png"

# Closed as a user does, with Alt+F4 (the shell's key for it): the program
# hides the window and runs on; the other window has the focus again.
xdotool key alt+F4
check "closed it hides" wait_until 5 no_window_shown
check "the program runs on" program_running
check "the focus goes back to the other window" wait_until 5 cover_focused

# The extension disabled and enabled again, as an update or the Extensions
# app does it: its watcher goes and comes back, and the icon with it.
gnome-extensions disable "$GNOME_EXTENSION"
no_host() { ! panel_has_host; }
no_icon() { ! icon_spot_in "$top_bar" ffff00; }
check "the extension disabled: its watcher goes" wait_until 10 no_host
check "and the icon with it" wait_until 10 no_icon
gnome-extensions enable "$GNOME_EXTENSION"
check "enabled again: the watcher comes back" wait_until 20 panel_has_host
check "the icon registers again" wait_until 20 item_registered
check "and shows in the top bar, yellow" wait_until 10 icon_spot_in "$top_bar" ffff00
read -r ix iy _ <<<"$PANEL_SPOT"
sleep 2
check "no window opened" no_window_shown

gnome_menu_logging_checked
menu_choose 2
check "the second item: Ablakban shows the window" wait_until 5 window_shown
check "with the keyboard focus" wait_until 5 window_focused
xdotool key alt+F4
check "closed again it hides" wait_until 5 no_window_shown
menu_choose 3
panel_exit_checked "the third item: Kilép"
scenario_end
