# Helpers for the StatusNotifierItem scenarios: the test watcher and host
# (sni_host.py) on the session bus the scenario runs in, and checks that read
# the registered item from outside. Source after nothing: it sources the
# Linux edition's driver (tests/e2e/linux_driver.sh) itself.
SNI_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$SNI_HERE/../../e2e/linux_driver.sh"
SNI_PY=/usr/bin/python3
WATCHER_PID=""
WATCHER_LOG=""
scenario_on_begin 'WATCHER_LOG=$E2E_WORK/watcher.log'

# Re-runs the calling scenario (sni_private_bus "$0" "$@") inside
# dbus-run-session, on a session bus of its own; the inner run goes on.
sni_private_bus() {
  [[ -n "${PIRKAMERO_PRIVATE_BUS:-}" ]] && return 0
  PIRKAMERO_PRIVATE_BUS=1 exec dbus-run-session -- bash "$@" \
    2> >(grep -v 'Failed to set fd limit' >&2)
}

sni() { "$SNI_PY" "$SNI_HERE/sni_host.py" "$@"; }

# The log gains a "watching" line each time a watcher comes up.
watchers_beyond() { test "$(grep -c '^watching' "$WATCHER_LOG" 2>/dev/null)" -gt "$1"; }

# Starts the test watcher; arguments after the log go to sni_host.py serve.
watcher_start() {
  local before
  before=$(grep -c '^watching' "$WATCHER_LOG" 2>/dev/null)
  "$SNI_PY" "$SNI_HERE/sni_host.py" serve "$WATCHER_LOG" "$@" &
  WATCHER_PID=$!
  wait_until 10 watchers_beyond "${before:-0}" || {
    echo "sni_lib.sh: the test watcher did not start" >&2
    return 1
  }
}

watcher_stop() {
  [[ -n "$WATCHER_PID" ]] || return 0
  kill "$WATCHER_PID" 2>/dev/null || true
  wait "$WATCHER_PID" 2>/dev/null || true
  WATCHER_PID=""
}

item_registered() { test -n "$(sni items 2>/dev/null)"; }
# A watcher runs and says it has a host: a panel shows items.
panel_has_host() { test "$(sni host 2>/dev/null)" = true; }
registrations() { grep -c '^registered ' "$WATCHER_LOG" || true; }
registrations_beyond() { test "$(registrations)" -gt "$1"; }

tooltip_title_is() {
  local got
  got=$(sni prop ToolTip | "$SNI_PY" -c 'import json,sys; print(json.load(sys.stdin)[2])')
  [[ "$got" == "$1" ]]
}

# Every size 16, 22, 24, 32, 48, 64, each mostly of COLOUR (rrggbb).
pixmaps_are() {
  local got
  got=$(sni pixmaps | awk '{ printf "%s %s|", $1, $2 }')
  [[ "$got" == "16x16 $1|22x22 $1|24x24 $1|32x32 $1|48x48 $1|64x64 $1|" ]]
}

# The menu's items as "id label toggle-type toggle-state", joined by "|".
layout_is() { test "$(sni layout | paste -sd '|')" = "$1"; }

window_shown() { test -n "$(xdotool search --onlyvisible --name 'szabad$' 2>/dev/null)"; }
no_window_shown() { ! window_shown; }
shown_window_name() {
  xdotool getwindowname "$(xdotool search --onlyvisible --name 'szabad$' | head -n 1)"
}

# The item's change signals (NewIcon, NewToolTip...) seen on the bus from
# signals_start on, as dbus-monitor prints them.
SIGNALS_PID=""
SIGNALS_LOG=""
scenario_on_begin 'SIGNALS_LOG=$E2E_WORK/signals.log'
signals_start() {
  dbus-monitor --session "type='signal',interface='org.kde.StatusNotifierItem'" \
    >"$SIGNALS_LOG" 2>/dev/null &
  SIGNALS_PID=$!
  sleep 0.5 # listening before anything is checked
}
signals_stop() {
  [[ -n "$SIGNALS_PID" ]] || return 0
  kill "$SIGNALS_PID" 2>/dev/null || true
  wait "$SIGNALS_PID" 2>/dev/null || true
  SIGNALS_PID=""
}
signals_seen() { grep -c "member=$1\$" "$SIGNALS_LOG" 2>/dev/null || true; }

sni_cleanup() {
  signals_stop
  stop_program
  watcher_stop
}
