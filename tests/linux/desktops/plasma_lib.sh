# Helpers for the KDE Plasma scenarios (plasma.sh on X11, plasma_wayland.sh
# on Wayland): kded with its StatusNotifierWatcher module, and the checks
# both sessions make of the panel's tray. Source after panel_lib.sh.

# Plasma 5 (Debian 12) has kded5, Plasma 6 (Debian 13) kded6: the watcher
# is a module of the one that comes with the installed Plasma.
kded=kded5
command -v kded6 >/dev/null && kded=kded6
KDED_PID=""

# plasma_session SCRIPT ARGS... -- SERVICE...: panel_session with kded's
# own service besides the ones named, and kded stopped at cleanup.
plasma_session() {
  panel_session "$@" "org.kde.$kded"
  scenario_on_exit plasma_cleanup
}
plasma_cleanup() {
  [[ -n "$KDED_PID" ]] && kill "$KDED_PID" 2>/dev/null
  panel_cleanup
}

# The X11 session on a virtual display of 1280x800: kwin, kded with its
# watcher and plasmashell (PLASMA_PID), with what a Plasma log-on sets.
# plasma_x11_start --accessible also starts the accessibility bus, and
# plasmashell speaking AT-SPI.
PLASMA_PID=""
plasma_x11_start() {
  local -a shell=(plasmashell)
  start_desktop --bare --screen 1280x800 || return 1
  if [[ "${1:-}" == --accessible ]]; then
    panel_accessibility || return 1
    shell=(env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 plasmashell)
  fi
  panel_system_bus || return 1
  export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=${kded#kded} QT_QUICK_BACKEND=software
  panel_bus_environment
  panel_run kwin env KWIN_COMPOSE=N kwin_x11
  check "kwin runs" wait_until 30 _desktop_wm_ready
  check "$kded runs with its watcher" kded_start
  panel_run plasmashell "${shell[@]}"
  PLASMA_PID=$PANEL_PID
  check "plasmashell starts, its system tray a host" wait_until 90 panel_has_host
}

# kded may fork: its process is the one that owns its name. Log-on loads
# the watcher module; here it is asked for. kded_start [VAR=VALUE...]
# starts it with those variables.
kded_running() { test -n "$(bus_name_pid "org.kde.$kded")"; }
kded_start() {
  panel_run kded env "$@" "$kded"
  wait_until 30 kded_running || return 1
  KDED_PID=$(bus_name_pid "org.kde.$kded")
  dbus-send --session --print-reply --dest="org.kde.$kded" /kded "org.kde.$kded.loadModule" \
    string:statusnotifierwatcher >/dev/null
}

# The icon at ix iy, hovered: plasmashell draws its tooltip above it.
plasma_tooltip_checked() {
  local above="400x120+$((ix - 200))+$((iy - 140))"
  xdotool mousemove "$ix" $((iy - 300))
  sleep 1
  panel_box_shot before "$above"
  cp "$PANEL_BOX_SHOT" "$E2E_WORK/above-before.png"
  xdotool mousemove "$((ix - 1))" "$iy" sleep 0.3 mousemove "$ix" "$iy" sleep 0.3 mousemove "$((ix + 1))" "$iy"
  check "hovered, the icon shows its tooltip" wait_until 5 drawn_since "$E2E_WORK/above-before.png" "$above"
  xdotool mousemove "$ix" $((iy - 300))
  sleep 1
}

# kded (the watcher) restarted, with kded_start's arguments: the item
# registers again and the icon shows in the panel's box BAR, yellow, at
# ix iy; no window opens.
plasma_kded_restart_checked() {
  local bar=$1
  shift
  kill "$KDED_PID"
  wait_until 10 bash -c "! kill -0 $KDED_PID 2>/dev/null"
  KDED_PID=""
  check "$kded restarted with its watcher" kded_start "$@"
  check "the icon registers again" wait_until 15 item_registered
  check "and shows, yellow" wait_until 30 icon_spot_in "$bar" ffff00
  read -r ix iy _ <<<"$PANEL_SPOT"
  check "no window opened" no_window_shown
}
