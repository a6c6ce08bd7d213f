# Helpers for the scenarios on the panels of real desktops (GNOME Shell, KDE
# Plasma, LXQt, waybar): a session of their own for each, as a log-on makes
# one. Source after sni_lib.sh.
PANEL_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$PANEL_HERE/bus_config_lib.sh"
PANEL_SYSTEM_BUS_PID=""
_panel_pids=()

# panel_session SCRIPT ARGS... -- SERVICE...: re-runs the scenario in a
# session of its own: HOME and the XDG folders in a fresh folder (set before
# the bus starts, so the services it starts write where the desktop reads),
# a session bus that can start only the named services (from
# /usr/share/dbus-1/services) and a system bus of its own. Returns only in
# the run that goes on.
panel_session() {
  [[ -n "${PIRKAMERO_PRIVATE_BUS:-}" ]] && return 0
  local -a args=()
  while (($#)) && [[ "$1" != -- ]]; do
    args+=("$1")
    shift
  done
  shift
  local root service rc
  root=$(mktemp -d /tmp/pirkamero-panel.XXXXXX)
  mkdir -p "$root/home/.config" "$root/home/.local/share" "$root/home/.cache" "$root/services"
  mkdir -m 700 "$root/run"
  for service in "$@"; do
    ln -s "/usr/share/dbus-1/services/$service.service" "$root/services/"
  done
  local type
  for type in session system; do
    write_bus_config "$root/$type.conf" "$type" "$root/services"
  done
  HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share" \
    XDG_CACHE_HOME="$root/home/.cache" XDG_RUNTIME_DIR="$root/run" PANEL_ROOT="$root" \
    PIRKAMERO_PRIVATE_BUS=1 dbus-run-session --config-file="$root/session.conf" -- bash "${args[@]}" \
    2> >(grep -v 'Failed to set fd limit' >&2)
  rc=$?
  rm -rf "$root"
  exit $rc
}

# The system bus the desktop asks for accounts, log-ins and the like: one of
# its own, with nothing behind it.
panel_system_bus() {
  local out
  out=$(dbus-daemon --config-file="$PANEL_ROOT/system.conf" --fork --print-address=1 --print-pid=1) ||
    return 1
  DBUS_SYSTEM_BUS_ADDRESS=$(sed -n 1p <<<"$out")
  PANEL_SYSTEM_BUS_PID=$(sed -n 2p <<<"$out")
  export DBUS_SYSTEM_BUS_ADDRESS
}

# The services the session bus starts get the display and the desktop's
# variables, as a log-on gives them.
panel_bus_environment() {
  dbus-update-activation-environment DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    DBUS_SYSTEM_BUS_ADDRESS KDE_FULL_SESSION KDE_SESSION_VERSION QT_QUICK_BACKEND 2>/dev/null
}

# Runs a command of the desktop in the background, logged to
# $E2E_WORK/NAME.log; PANEL_PID is its process id, stopped at cleanup.
panel_run() {
  local name=$1
  shift
  "$@" >"$E2E_WORK/$name.log" 2>&1 &
  PANEL_PID=$!
  _panel_pids+=("$PANEL_PID")
}

# The process that owns a name on the session bus.
bus_name_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | awk '/uint32/ { print $2 }'
}
bus_name_owner() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetNameOwner "string:$1" 2>/dev/null | sed -n 's/.*string "\(.*\)"/\1/p'
}

# "X Y COUNT" of the pixels near COLOUR in the box WxH+X+Y of the screen,
# in screen coordinates; fails when there are fewer than 20 (no icon).
PANEL_SPOT=""
icon_spot_in() {
  local box=$1 colour=$2 spot x y n
  screenshot "$E2E_WORK/panel-shot.png" || return 1
  convert "$E2E_WORK/panel-shot.png" -crop "$box" +repage "$E2E_WORK/panel-box.png" || return 1
  spot=$("$SNI_PY" "$PANEL_HERE/colour_spot.py" "$E2E_WORK/panel-box.png" "$colour" 24)
  read -r x y n <<<"$spot"
  [[ -n "$n" && "$n" -ge 20 ]] || return 1
  local offset=${box#*+}
  PANEL_SPOT="$((x + ${offset%+*})) $((y + ${offset#*+})) $n"
}

# Whether the screen's box WxH+X+Y now differs from the picture BEFORE (a
# crop of the same box) in more than 200 pixels: something was drawn there.
PANEL_BOX_SHOT=""
panel_box_shot() {
  PANEL_BOX_SHOT="$E2E_WORK/box-$1.png"
  screenshot "$E2E_WORK/panel-shot.png" &&
    convert "$E2E_WORK/panel-shot.png" -crop "$2" +repage "$PANEL_BOX_SHOT"
}
drawn_since() {
  local before=$1 box=$2 changed
  panel_box_shot now "$box" || return 1
  changed=$(compare -metric AE -fuzz 10% "$before" "$PANEL_BOX_SHOT" null: 2>&1 >/dev/null)
  [[ "${changed%%.*}" =~ ^[0-9]+$ ]] && ((${changed%%.*} > 200))
}

# panel_program_starts BOX WAIT [START-ARGS...]: the program on a fake
# /proc/meminfo of 512 of 2048 MB (a yellow pie) registers its item, shows
# no window, and its icon shows in the screen's box WxH+X+Y in yellow
# within WAIT seconds; ix iy are then the icon's middle. START-ARGS go to
# start_program.
panel_program_starts() {
  local box=$1 wait=$2 meminfo="$E2E_WORK/meminfo"
  shift 2
  fake_meminfo "$meminfo" 2097152 524288
  check "program starts" start_program --meminfo "$meminfo" "$@"
  check "the icon registers" wait_until 10 item_registered
  check "no window at start" no_window_shown
  check "the icon shows on the panel, yellow" wait_until "$wait" icon_spot_in "$box" ffff00
  read -r ix iy _ <<<"$PANEL_SPOT"
}

# panel_window_shown GESTURE NAME: after the panel's GESTURE the window
# shows with every text fitting its control; win is its id, and with
# E2E_SHOTS its picture is kept as NAME.png.
panel_window_shown() {
  check "$1 shows the window" wait_until 5 window_shown
  win=$(xdotool search --onlyvisible --name 'szabad$' | head -n 1)
  sleep 0.5
  check "every text fits its control" texts_fit
  keep_window_shot "$win" "$2"
}

# Whether the window manager has given the program's window the focus. A
# window shown from the panel's menu takes it a moment after it maps; a
# menu opened in that moment closes as the focus moves.
window_active() { [[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" == *szabad ]]; }

# The menu the panel draws, from a right click on the icon, with its item
# chosen by the access key KEY once the menu is drawn above the icon (a
# busy panel may take a while to ask the program for it).
panel_menu_key() {
  local above="300x200+$((ix - 260))+$((iy - 210))"
  sleep 0.5 # a menu just closed is gone
  panel_box_shot menu-before "$above" && cp "$PANEL_BOX_SHOT" "$E2E_WORK/menu-before.png"
  xdotool mousemove "$ix" "$iy" click 3
  wait_until 10 drawn_since "$E2E_WORK/menu-before.png" "$above" || echo "    no menu drawn above the icon"
  sleep 0.3
  xdotool key "$1"
}
logged() { test -s "$E2E_WORK/mem.log"; }

# Another program's window (shell_windows.py cover, all blue) over the work
# area WxH+X+Y, given the focus by a click at X Y, for the checks that the
# program's window comes up over it: panel_cover_up AREA X Y
# [VAR=VALUE...]. The scenario tells cover_shown and cover_focused as its
# compositor knows them. The screen is then kept as before.png.
COVER_AREA="" COVER_BLUE=0
panel_cover_up() {
  COVER_AREA=$1
  local x=$2 y=$3
  shift 3
  panel_run cover env "$@" GSK_RENDERER=cairo "$SNI_PY" "$PANEL_HERE/shell_windows.py" cover
  check "a window of another program comes up" wait_until 10 cover_shown
  xdotool mousemove "$x" "$y" click 1
  check "and has the focus" wait_until 5 cover_focused
  sleep 0.5
  screenshot "$E2E_WORK/before.png"
  COVER_BLUE=$(blue_pixels "$E2E_WORK/before.png")
}
# Pixels of the cover's blue in the work area of the picture FILE.
blue_pixels() {
  convert "$1" -crop "$COVER_AREA" +repage -fx 'b > 0.8 && r < 0.3 && g < 0.3' \
    -format '%[fx:round(mean * w * h)]' info: | tail -n 1
}
# panel_over_cover_checked NAME W H: the program's window, of W x H, shown
# over the cover took nine tenths of its area at least from the cover's
# blue (round corners take the rest), and its texts fit. The screen is kept
# as shown.png, and in PANEL_SHOTS as NAME-screen.png.
PANEL_SHOTS=${E2E_SHOTS:-$E2E_ROOT/build/shots}
panel_over_cover_checked() {
  local w=$2 h=$3 after
  screenshot "$E2E_WORK/shown.png"
  after=$(blue_pixels "$E2E_WORK/shown.png")
  check "it is drawn over the other window ($COVER_BLUE to $after blue pixels, ${w}x$h)" \
    test $((w * h)) -gt 0 -a $((COVER_BLUE - after)) -ge $((w * h * 9 / 10))
  check "every text fits its control" texts_fit
  mkdir -p "$PANEL_SHOTS"
  cp "$E2E_WORK/shown.png" "$PANEL_SHOTS/$1-screen.png"
}

# The activation tokens a panel hands the item before Activate (its leave
# to take the focus), watched on the bus from now on; tokens counts them.
panel_watch_tokens() {
  panel_run tokens dbus-monitor --session \
    "type='method_call',interface='org.kde.StatusNotifierItem',member='ProvideXdgActivationToken'"
  sleep 0.5 # listening before the click
}
tokens() { grep -c 'member=ProvideXdgActivationToken$' "$E2E_WORK/tokens.log"; }

# The notification server's signals (NotificationClosed, ActionInvoked,
# ActivationToken), watched on the bus from now on.
notice_signals_start() {
  panel_run notice-signals dbus-monitor --session \
    "type='signal',sender='org.freedesktop.Notifications'"
  sleep 0.5 # listening before the first notification
}
# Those seen, a line each: MEMBER ID ARGS...
notice_signals() {
  "$SNI_PY" -c '
import re, sys
out = []
for line in open(sys.argv[1]):
    m = re.search(r"member=(\w+)$", line)
    if line.startswith("signal "):
        ours = m and "interface=org.freedesktop.Notifications;" in line
        out.append([m.group(1)] if ours else None)
    elif out and out[-1] is not None and line.startswith("   "):
        out[-1].append(line.split(None, 1)[1].strip().strip("\""))
for s in out:
    if s:
        print(" ".join(s))' "$E2E_WORK/notice-signals.log"
}
# notice_signals_are LINE|LINE...: exactly those, in that order; says what
# they are when not.
notice_signals_are() {
  local got
  got=$(notice_signals | paste -sd '|')
  [[ "$got" == "$1" ]] || { echo "    got: $got"; return 1; }
}

# The accessibility bus, as a log-on starts it; the desktop's programs
# started after it speak AT-SPI (Qt's with QT_LINUX_ACCESSIBILITY_ALWAYS_ON).
panel_accessibility() {
  panel_run atspi /usr/libexec/at-spi-bus-launcher --launch-immediately
  wait_until 10 accessibility_bus_up
}
accessibility_bus_up() { test -n "$(bus_name_owner org.a11y.Bus)"; }
# The notifications the desktop's program APP shows, read through AT-SPI
# (atspi.py notifications), joined by "/", with no white space at the end
# of a line (Plasma ends the caption shown with a space).
notice_texts() {
  "$SNI_PY" "$PANEL_HERE/../e2e/atspi.py" notifications "$1" 2>/dev/null |
    sed 's/[[:space:]]*$//' | paste -sd /
}
# notice_texts_are APP TEXTS: exactly those; says what they are when not.
notice_texts_are() {
  local got
  got=$(notice_texts "$1")
  [[ "$got" == "$2" ]] || { echo "    got: $got"; return 1; }
}
# "X Y" of the middle of the first notification APP shows, on the screen.
notice_middle() { "$SNI_PY" "$PANEL_HERE/../e2e/atspi.py" notification-middle "$1"; }

# After the menu's Kilép: the program ends with 0 (WHAT names the item).
panel_exit_checked() {
  await_exit 5
  check "$1 ends the program with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
}

panel_cleanup() {
  local i
  stop_program
  for ((i = ${#_panel_pids[@]} - 1; i >= 0; i--)); do
    kill "${_panel_pids[i]}" 2>/dev/null || true
  done
  for i in "${_panel_pids[@]}"; do
    wait "$i" 2>/dev/null || true
  done
  _panel_pids=()
  if [[ -n "$PANEL_SYSTEM_BUS_PID" ]]; then
    kill "$PANEL_SYSTEM_BUS_PID" 2>/dev/null || true
    PANEL_SYSTEM_BUS_PID=""
  fi
}
