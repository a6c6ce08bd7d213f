#!/usr/bin/env bash
# KDE Plasma 6 as a Wayland session (as most Plasma users now run it):
# kwin_wayland as the compositor, plasmashell and the program as its native
# Wayland clients, and kded6 with its StatusNotifierWatcher module. kwin
# runs windowed, in a window of the virtual X display, so that xdotool gives
# the session real pointer clicks and keys. The icon shows on the panel in
# the level colour; a click shows the window raised and with the keyboard
# focus (plasmashell hands the program an activation token first); closing
# it hides it; a hovered icon shows its tooltip; the menu the panel draws
# from a right click works by access keys; plasmashell restarted, and kded
# (the watcher) restarted: the icon comes back each time and no window
# opens.
# scenario: only-on=trixie
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/panel_lib.sh"
source "$here/plasma_lib.sh"
plasma_session "$0" "$@" -- org.kde.ActivityManager org.kde.plasma.Notifications
scenario_begin plasma_wayland

start_desktop --bare --screen 1280x800 || exit 1
panel_system_bus || exit 1
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=6 XDG_SESSION_TYPE=wayland \
  QT_QUICK_BACKEND=software
export WAYLAND_DISPLAY=wayland-pirkamero
panel_bus_environment
dbus-update-activation-environment WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland 2>/dev/null
# kwin's output is its window at the top left of the virtual display, of
# the display's size: screen and session coordinates are the same. No
# Xwayland: every client here is a Wayland one. Its scripts' print() goes to
# its log, which is how it tells its windows below.
QT_LOGGING_RULES='kwin_scripting.debug=true' panel_run kwin \
  kwin_wayland --x11-display "$DISPLAY" --width 1280 --height 800 --socket "$WAYLAND_DISPLAY" --no-lockscreen
kwin_ready() { test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" && test -n "$(bus_name_pid org.kde.KWin)"; }
check "kwin_wayland runs, windowed" wait_until 30 kwin_ready

# kwin's own account of its windows: a script it runs prints, for each
# normal window, "ACTIVE TOP X Y W H CAPTION" (ACTIVE 1 for the one with the
# keyboard focus, TOP 1 for the topmost one), between two marks of the call.
kwin_calls=0
kwin_windows() {
  kwin_calls=$((kwin_calls + 1))
  local mark="pirkamero-$kwin_calls" script="$E2E_WORK/windows.js" id
  cat >"$script" <<JS
const order = workspace.stackingOrder.filter(w => w.normalWindow);
print("$mark begin");
for (const w of order) {
  const g = w.frameGeometry;
  print("$mark " + (w === workspace.activeWindow ? 1 : 0) + " " + (w === order[order.length - 1] ? 1 : 0) +
        " " + Math.round(g.x) + " " + Math.round(g.y) + " " + Math.round(g.width) + " " +
        Math.round(g.height) + " " + w.caption);
}
print("$mark end");
JS
  id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
    "string:$script" "string:$mark" 2>/dev/null | awk '/int32/ { print $2 }')
  [[ -n "$id" && "$id" -ge 0 ]] || return 1
  dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null ||
    return 1
  wait_until 5 grep -q "$mark end" "$E2E_WORK/kwin.log" || return 1
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
    "string:$mark" >/dev/null
  sed -n "s/.*$mark \([01] [01] .*\)/\1/p" "$E2E_WORK/kwin.log"
}
check "kwin tells its windows" kwin_windows

check "$kded runs with its watcher" kded_start QT_QPA_PLATFORM=wayland
plasma_start() {
  panel_run plasmashell env QT_QPA_PLATFORM=wayland plasmashell
  PLASMA_PID=$PANEL_PID
}
plasma_start
check "plasmashell starts on Wayland, its system tray a host" wait_until 90 panel_has_host

# X does not see Wayland windows: the checks of panel_lib.sh that ask
# whether it shows ask kwin here. Our window's line ends in szabad.
our_window() { kwin_windows | awk '$NF ~ /szabad"?$/ { print; found = 1 } END { exit !found }'; }
window_shown() { our_window >/dev/null; }
no_window_shown() { kwin_windows >/dev/null && ! window_shown; }
window_focused() { [[ "$(our_window)" == 1\ * ]]; }
window_on_top() { [[ "$(our_window)" == ?\ 1\ * ]]; }

bar=1280x60+0+740
panel_program_starts "$bar" 60 --platform wayland

# Another window has the focus and fills the work area when the icon is
# clicked: the program's window must come up over it and take the focus, as
# the activation token allows.
cover_line() { kwin_windows | awk '$NF == "cover" { print; found = 1 } END { exit !found }'; }
cover_shown() { cover_line >/dev/null; }
cover_focused() { [[ "$(cover_line)" == 1\ * ]]; }
panel_cover_up 1280x740+0+0 640 400 GDK_BACKEND=wayland

# plasmashell's leave to take the focus, handed to the item before Activate.
# kwin at its default focus stealing prevention (and at High) gives a new
# window the focus without one too, as the menu's Ablakban below shows:
# that the token came is seen on the bus.
panel_watch_tokens
xdotool mousemove "$ix" "$iy" click 1
check "a click shows the window" wait_until 5 window_shown
check "plasmashell handed the program an activation token" test "$(tokens)" -ge 1
check "it has the keyboard focus" wait_until 5 window_focused
check "kwin stacks it over the other window" window_on_top
sleep 0.5
x=0 y=0 w=0 h=0
read -r _ _ x y w h _ < <(our_window)
panel_over_cover_checked plasma_wayland "$w" "$h"
convert "$E2E_WORK/shown.png" -crop "${w}x$h+$x+$y" +repage "$PANEL_SHOTS/plasma_wayland.png"
echo "    kept $PANEL_SHOTS/plasma_wayland.png (${w}x$h+$x+$y) and plasma_wayland-screen.png"

# Closed as a user does, with Alt+F4 (kwin's key for it): the program hides
# the window and runs on; the other window has the focus again.
xdotool key alt+F4
check "closed it hides" wait_until 5 no_window_shown
check "the program runs on" program_running
check "the focus goes back to the other window" wait_until 5 cover_focused

plasma_tooltip_checked
panel_menu_key n
check "the menu's Naplózás writes mem.log" wait_until 5 logged
panel_menu_key n
sleep 1.5
lines=$(wc -l <"$E2E_WORK/mem.log")
sleep 2
check "Naplózás again: logging stops ($lines lines)" test "$(wc -l <"$E2E_WORK/mem.log")" -eq "$lines"

kill "$PLASMA_PID"
wait "$PLASMA_PID" 2>/dev/null
plasma_start
check "plasmashell restarted: the icon comes back" wait_until 90 icon_spot_in "$bar" ffff00
read -r ix iy _ <<<"$PANEL_SPOT"
sleep 2
check "no window opened" no_window_shown
plasma_kded_restart_checked "$bar" QT_QPA_PLATFORM=wayland
panel_menu_key a
check "the menu's Ablakban shows the window" wait_until 5 window_shown
check "with the keyboard focus" wait_until 5 window_focused
panel_menu_key k
panel_exit_checked "its Kilép"
scenario_end
