#!/usr/bin/env bash
# The low-memory notification on GNOME Shell (X11), whose notifications
# service (started by the shell, as at log-on) serves them and the shell
# shows them: red with the window hidden, a banner with the warning and the
# caption (read through AT-SPI, as a screen reader reads it), which stays
# up as a critical one does; yellow takes it back. Started again in red, the program sends one more, and a click on
# the banner shows the window with the focus.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/panel_lib.sh"
source "$here/gnome_lib.sh"
panel_session "$0" "$@" -- ca.desrt.dconf org.gnome.Shell.Notifications
scenario_on_exit panel_cleanup
scenario_begin gnome_notification

start_desktop --bare --screen 1280x800 || exit 1
panel_accessibility || exit 1
panel_system_bus || exit 1
gnome_settings
gsettings set org.gnome.desktop.interface toolkit-accessibility true
# Without a display manager the shell says once that it cannot lock the
# screen, in a banner of its own: said at an earlier log-on.
mkdir -p "$XDG_DATA_HOME/gnome-shell" && touch "$XDG_DATA_HOME/gnome-shell/lock-warning-shown"
export XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME
shell_start
check "GNOME Shell starts with the extension's watcher" wait_until 60 panel_has_host
check "out of the overview it starts in" leave_overview
service_serves() {
  local pid
  pid=$(bus_name_pid org.freedesktop.Notifications)
  [[ -n "$pid" && "$(tr '\0' ' ' <"/proc/$pid/cmdline")" == *" /usr/share/gnome-shell/org.gnome.Shell.Notifications "* ]]
}
require "the shell's notifications service serves them" wait_until 10 service_serves
notice_signals_start
# As root the shell says at start, in a banner of its own, that a session
# should not be: it goes by itself.
check "the shell's own banner at start has gone" wait_until 30 notice_texts_are gnome-shell ""
# The banner, read through AT-SPI: the notification with the warning and
# the caption, each a label and its text.
shows() {
  echo "notification||/label|Figyelem! Nagyon alacsony érték!|/text||Figyelem! Nagyon alacsony érték!/label|$1|/text||$1/"
}

meminfo=$E2E_WORK/meminfo
fake_meminfo "$meminfo" 2097152 1048576
check "program starts" start_program --meminfo "$meminfo"
check "the icon registers" wait_until 10 item_registered
sleep 1.5
check "green: no banner" notice_texts_are gnome-shell ""

fake_meminfo "$meminfo" 2097152 5120
check "red: a banner with the warning and the caption" \
  wait_until 10 notice_texts_are gnome-shell "$(shows " 5.0 MB (0%) szabad")"
# The shell takes a banner down a few seconds after the user is back (the
# pointer moving, away from it), but a critical one stays until it is
# clicked or taken back.
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((600 + i * 10)) 600
  sleep 1
done
check "it stays up, as a critical one" notice_texts_are gnome-shell "$(shows " 5.0 MB (0%) szabad")"

fake_meminfo "$meminfo" 2097152 524288
check "yellow: taken back" wait_until 5 notice_texts_are gnome-shell ""
check "the service said the program closed it (3)" notice_signals_are "NotificationClosed 1 3"
stop_program

fake_meminfo "$meminfo" 2097152 9216
check "started in red: one more" start_program --meminfo "$meminfo"
check "a banner with that tick's caption" \
  wait_until 10 notice_texts_are gnome-shell "$(shows " 9.0 MB (0%) szabad")"
check "no window yet" no_window_shown
read -r x y < <(notice_middle gnome-shell)
xdotool mousemove "$x" "$y" click 1
check "a click on the banner shows the window" wait_until 5 main_window_shown
check "with the focus" wait_until 5 window_active
check "the service invoked the default action and closed it" notice_signals_are \
  "NotificationClosed 1 3|ActionInvoked 2 default|NotificationClosed 2 2"
check "and the banner is gone" wait_until 5 notice_texts_are gnome-shell ""
scenario_end
