#!/usr/bin/env bash
# The low-memory notification on KDE Plasma (X11), where plasmashell serves
# the notifications: red with the window hidden, plasmashell puts up one
# popup, which kwin is told is a critical notification, and shows in it
# the program's name, the warning and the caption (read through AT-SPI, as
# a screen reader reads it); yellow takes it back. Started again in red,
# the program sends one more, and a click on the popup shows the window
# with the focus.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/panel_lib.sh"
source "$here/plasma_lib.sh"
plasma_session "$0" "$@" -- org.kde.ActivityManager org.kde.kglobalaccel org.kde.plasma.Notifications
scenario_begin plasma_notification

plasma_x11_start --accessible || exit 1
plasma_serves() { test "$(bus_name_pid org.freedesktop.Notifications)" = "$PLASMA_PID"; }
require "plasmashell serves the notifications" wait_until 10 plasma_serves
notice_signals_start

# plasmashell's notification popups, a line each: the window's id and the
# kind kwin is told (critical or plain).
popups() {
  local w
  for w in $(xdotool search --all --pid "$PLASMA_PID" --onlyvisible --name '' 2>/dev/null); do
    case "$(xprop -id "$w" _NET_WM_WINDOW_TYPE)" in
      *_KDE_NET_WM_WINDOW_TYPE_CRITICAL_NOTIFICATION*) echo "$w critical" ;;
      *_NET_WM_WINDOW_TYPE_NOTIFICATION*) echo "$w plain" ;;
    esac
  done
}
popups_are() { test "$(popups | cut -d' ' -f2 | paste -sd ' ')" = "$1"; }
# What the popup shows, read through AT-SPI: the program's name, the close
# button, and the notification with the warning and the caption, which
# plasmashell lays out as rich text (its leading space gone).
shows() {
  echo "label|Pirkamérő|/push button|Close|/notification|Figyelem! Nagyon alacsony érték!|/label|Figyelem! Nagyon alacsony érték!|/text||$1/"
}

meminfo=$E2E_WORK/meminfo
fake_meminfo "$meminfo" 2097152 1048576
check "program starts" start_program --meminfo "$meminfo"
check "the icon registers" wait_until 10 item_registered
sleep 1.5
check "green: no popup" popups_are ""
check "nothing to read" notice_texts_are plasmashell ""

fake_meminfo "$meminfo" 2097152 5120
check "red: one popup, a critical one" wait_until 10 popups_are critical
check "with the name, the warning and the caption" wait_until 5 notice_texts_are plasmashell "$(shows "5.0 MB (0%) szabad")"

fake_meminfo "$meminfo" 2097152 524288
check "yellow: taken back" wait_until 5 popups_are ""
check "nothing left to read" notice_texts_are plasmashell ""
check "plasmashell said the program closed it (3)" notice_signals_are "NotificationClosed 1 3"
stop_program

fake_meminfo "$meminfo" 2097152 9216
check "started in red: one more" start_program --meminfo "$meminfo"
check "a critical popup" wait_until 10 popups_are critical
check "with that tick's caption" wait_until 5 notice_texts_are plasmashell "$(shows "9.0 MB (0%) szabad")"
check "no window yet" no_window_shown
popup=$(popups | cut -d' ' -f1)
eval "$(xdotool getwindowgeometry --shell "$popup")"
# Below the warning: the caption's line, away from the close button.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)) click 1
check "a click on the popup shows the window" wait_until 5 main_window_shown
check "with the focus" wait_until 5 window_active
token=$(notice_signals | sed -n 's/^ActivationToken 2 //p')
check "plasmashell invoked the default action, with its startup id before" notice_signals_are \
  "NotificationClosed 1 3|ActivationToken 2 $token|ActionInvoked 2 default|NotificationClosed 2 3"
check "and took the popup down" wait_until 5 popups_are ""
scenario_end
