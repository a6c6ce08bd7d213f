#!/usr/bin/env bash
# The low-memory notification on mako, the notification server of many sway
# users, on sway (native Wayland) in a window of the virtual X display, so
# that xdotool gives real clicks. Red with the window hidden: mako lists one
# with the program's name and icon, the warning, the caption and the
# default action, and draws it in the colour its rule gives a critical one
# from the program's launcher; yellow takes it back, and red again within
# the minute sends none. Started again in red, the program sends one more
# each time: makoctl's invoke (no pointer, so no activation token) shows
# the window, and a click on mako's box hands over mako's token, which the
# program gives sway with the window; the window shows with the focus.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/sway_lib.sh"
source "$here/panel_lib.sh"
sway_enter "$0" "$@"
mako_cleanup() {
  panel_cleanup
  sway_cleanup
  desktop_stop
}
scenario_on_exit mako_cleanup
scenario_begin mako

start_desktop --bare || exit 1
sway_start 1 x11 || exit 1
check "the test watcher runs" watcher_start

# Grey boxes in the output's top left corner, kept until clicked or taken
# back; magenta for a critical one from the program's launcher.
cat >"$E2E_WORK/mako.conf" <<'CONF'
anchor=top-left
margin=0
width=300
background-color=#808080
border-size=0
default-timeout=0
ignore-timeout=1
[urgency=critical desktop-entry=hu.pirkamero.Pirkamero]
background-color=#ff00ff
CONF
panel_run mako env WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" mako -c "$E2E_WORK/mako.conf"
mako_pid=$PANEL_PID
mako_serves() { test "$(bus_name_pid org.freedesktop.Notifications)" = "$mako_pid"; }
require "mako serves the notifications" wait_until 10 mako_serves
notice_signals_start

# What mako holds, a line each: name|icon|summary|body|actions, from its
# list as JSON (what makoctl list prints on Debian 12; later ones print
# text).
listed() {
  busctl -j --user call org.freedesktop.Notifications /fr/emersion/Mako fr.emersion.Mako \
    ListNotifications | "$SNI_PY" -c '
import json, sys
for n in json.load(sys.stdin)["data"][0]:
    print("|".join(n[k]["data"] for k in ("app-name", "app-icon", "summary", "body")) + "|" +
          json.dumps(n["actions"]["data"], ensure_ascii=False))'
}
listed_is() { test "$(listed)" = "$1"; }
box=""
mako_box() {
  grim "$E2E_WORK/shot.png" &&
    box=$("$SNI_PY" "$here/colour_spot.py" --box "$E2E_WORK/shot.png" "$1") && [[ -n "$box" ]]
}
no_box() {
  grim "$E2E_WORK/shot.png" && test -z "$("$SNI_PY" "$here/colour_spot.py" "$E2E_WORK/shot.png" "$1")"
}
warning="Pirkamérő|hu.pirkamero.Pirkamero-red|Figyelem! Nagyon alacsony érték!"
action='{"default": "Ablakban"}'

meminfo=$E2E_WORK/meminfo
fake_meminfo "$meminfo" 2097152 1048576
# The protocol's trace shows what the program asks of sway.
WAYLAND_DEBUG=1 check "program starts on Wayland" start_program --meminfo "$meminfo" --platform wayland
check "the icon registers" wait_until 10 item_registered
sleep 1.5
check "green: mako holds nothing" listed_is ""

fake_meminfo "$meminfo" 2097152 5120
check "red: mako holds one, with the warning, the caption and the action" \
  wait_until 5 listed_is "$warning| 5.0 MB (0%) szabad|$action"
check "drawn as a critical one from the program's launcher" wait_until 5 mako_box ff00ff

fake_meminfo "$meminfo" 2097152 524288
check "yellow: taken back" wait_until 5 listed_is ""
check "and no longer drawn" wait_until 5 no_box ff00ff
fake_meminfo "$meminfo" 2097152 9216
sleep 3
check "red again within the minute: none" listed_is ""
check "mako said the program closed it (3)" notice_signals_are "NotificationClosed 1 3"
stop_program

# No pointer behind makoctl's invoke: mako has no token to give.
WAYLAND_DEBUG=1 check "started in red: one more" start_program --meminfo "$meminfo" --platform wayland
check "mako holds it, with that tick's caption" \
  wait_until 5 listed_is "$warning| 9.0 MB (0%) szabad|$action"
check "no window yet" sway_window_gone 'szabad$'
makoctl invoke
check "makoctl's invoke shows the window" wait_until 5 sway_window_shown 'szabad$'
check "with the focus" wait_until 5 sway_window_focused 'szabad$'
check "mako invoked its default action, with no token" notice_signals_are \
  "NotificationClosed 1 3|ActionInvoked 2 default"
activations() { grep -c "xdg_activation_v1@[0-9]*\.activate(\"$1" "$PROG_TRACE"; }
check "the program gave sway none" test "$(activations "")" = 0
# mako keeps an invoked one up: the program takes it back.
fake_meminfo "$meminfo" 2097152 524288
check "yellow: taken back" wait_until 5 listed_is ""
check "mako said so" notice_signals_are "NotificationClosed 1 3|ActionInvoked 2 default|NotificationClosed 2 3"
stop_program
wait_until 5 sway_window_gone 'szabad$'

fake_meminfo "$meminfo" 2097152 9216
WAYLAND_DEBUG=1 check "started in red again: one more" start_program --meminfo "$meminfo" --platform wayland
check "mako draws it" wait_until 5 mako_box ff00ff
read -r left top right bottom <<<"$box"
DISPLAY=$SWAY_X_DISPLAY xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
check "a click on it shows the window" wait_until 5 sway_window_shown 'szabad$'
check "with the focus" wait_until 5 sway_window_focused 'szabad$'
token=$(notice_signals | sed -n 's/^ActivationToken 3 //p')
check "mako handed over a token before the action, and closed it" notice_signals_are \
  "NotificationClosed 1 3|ActionInvoked 2 default|NotificationClosed 2 3|ActivationToken 3 $token|ActionInvoked 3 default|NotificationClosed 3 2"
check "the program gave sway that token with its window, once" \
  test -n "$token" -a "$(activations "$token\", wl_surface@")" = 1
check "mako holds nothing" listed_is ""
scenario_end
