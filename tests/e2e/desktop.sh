# Shared harness for end-to-end scenarios: a virtual X display with a window
# manager and a real XEmbed tray host. Source it from bash:
#
#   source tests/e2e/desktop.sh
#   start_desktop            # or: start_desktop --no-tray
#                            # or, for a desktop that brings its own window
#                            # manager: start_desktop --bare [--screen WxH]
#   ...                      # DISPLAY is exported
#   desktop_stop
#
# Scenarios reach it through their edition's driver (linux_driver.sh,
# windows_driver.sh beside this file), which sources it. Everything started
# here is stopped by its own process id.

_desktop_pids=()
DESKTOP_XVFB_PID=""
DESKTOP_WM_PID=""
DESKTOP_TRAY_PID=""

# Polls a command until it succeeds or the seconds run out.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.2
  done
}

# Polls a command until it prints something, for up to SECONDS, and prints
# that (first_output SECONDS COMMAND...).
first_output() {
  local seconds=$1 out
  shift
  local deadline=$((SECONDS + seconds))
  until out=$("$@" 2>/dev/null) && [[ -n $out ]]; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.2
  done
  printf '%s\n' "$out"
}

# A display number nobody uses: no lock file or socket in /tmp, and no
# abstract socket of that name, which lives in the network namespace and so
# is seen by a chroot or a private /tmp that shares it.
_desktop_free_display() {
  local n taken
  taken=$(awk '$NF ~ /^@\/tmp\/\.X11-unix\/X[0-9]+$/ { sub(/.*X/, "", $NF); print $NF }' \
    /proc/net/unix 2>/dev/null | sort -u)
  for n in $(seq 90 140); do
    if [[ ! -e /tmp/.X${n}-lock && ! -e /tmp/.X11-unix/X${n} ]] && ! grep -qx "$n" <<<"$taken"; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

# The tray host alone: trayer docked at the bottom right, at a fixed width
# that holds a few icons. A panel that grows as icons dock races with Wine:
# Wine 8 keeps the panel's width from before it grew and clips the docked
# icon to it, so the icon stays unpainted and answers the mouse in one
# column only.
tray_start() {
  trayer --edge bottom --align right --widthtype pixel --width 96 --height 28 \
    --SetDockType true --SetPartialStrut true --expand true \
    --transparent false --tint 0xd4d0c8 >/dev/null 2>&1 &
  DESKTOP_TRAY_PID=$!
  _desktop_pids+=("$DESKTOP_TRAY_PID")
  wait_until 15 xdotool search --name '^panel$' || {
    echo "desktop.sh: the tray host did not come up" >&2
    return 1
  }
}

tray_stop() {
  [[ -n "$DESKTOP_TRAY_PID" ]] || return 0
  kill "$DESKTOP_TRAY_PID" 2>/dev/null || true
  wait "$DESKTOP_TRAY_PID" 2>/dev/null || true
  DESKTOP_TRAY_PID=""
}

# start_desktop [OPTIONS]: _desktop_start_once, tried DESKTOP_TRIES times (once
# unless the driver says otherwise), the half-started desktop stopped
# between tries.
start_desktop() {
  local try
  for ((try = 1; try <= ${DESKTOP_TRIES:-1}; try++)); do
    if ((try > 1)); then
      desktop_stop
      sleep 2
    fi
    _desktop_start_once "$@" && return 0
  done
  return 1
}

# One try.
_desktop_start_once() {
  local with_tray=1 with_wm=1
  DESKTOP_SCREEN=1024x768
  while (($#)); do
    case "$1" in
      --no-tray) with_tray=0; shift ;;
      --bare) with_tray=0; with_wm=0; shift ;;
      --screen) DESKTOP_SCREEN=$2; shift 2 ;;
      *) echo "start_desktop: unknown $1" >&2; return 2 ;;
    esac
  done
  _desktop_start_display || return 1
  ((with_wm)) || return 0
  openbox >/dev/null 2>&1 &
  DESKTOP_WM_PID=$!
  _desktop_pids+=("$DESKTOP_WM_PID")
  wait_until 15 _desktop_wm_ready || {
    echo "desktop.sh: the window manager did not start" >&2
    desktop_stop
    return 1
  }
  if ((with_tray)); then tray_start || {
    desktop_stop
    return 1
  }; fi
}

# Starts Xvfb on a free display. Another suite may pick the same number at
# the same moment: our Xvfb then exits at once, and the next number is tried.
_desktop_start_display() {
  local display attempt
  for attempt in 1 2 3 4 5; do
    display=$(_desktop_free_display) || break
    # -noreset: without it the server resets when its last client (the
    # xdpyinfo probe) leaves, and a window manager connecting during the
    # reset dies with an I/O error.
    # GLX for the desktops that draw with OpenGL (software rendering).
    Xvfb ":$display" -screen 0 "${DESKTOP_SCREEN}x24" +extension GLX -nolisten tcp -ac -noreset \
      >/dev/null 2>&1 &
    DESKTOP_XVFB_PID=$!
    export DISPLAY=":$display"
    if wait_until 15 _desktop_xvfb_ready && kill -0 "$DESKTOP_XVFB_PID" 2>/dev/null; then
      _desktop_pids+=("$DESKTOP_XVFB_PID")
      return 0
    fi
    kill "$DESKTOP_XVFB_PID" 2>/dev/null || true
    wait "$DESKTOP_XVFB_PID" 2>/dev/null || true
    sleep 0.$((RANDOM % 9 + 1))
  done
  echo "desktop.sh: could not start Xvfb" >&2
  DESKTOP_XVFB_PID=""
  return 1
}

# Our own Xvfb answers: it is alive, the display responds, and the socket
# that answers is its own. An Xvfb that lost the display number to another
# server takes a moment to exit, and meanwhile the other one answers.
_desktop_xvfb_ready() {
  kill -0 "$DESKTOP_XVFB_PID" 2>/dev/null && xdpyinfo >/dev/null 2>&1 && _desktop_display_ours
}
_desktop_display_ours() {
  local listening
  listening=$(awk -v name="@/tmp/.X11-unix/X${DISPLAY#:}" '$NF == name { print $7 }' /proc/net/unix)
  [[ -n "$listening" ]] || return 1
  find "/proc/$DESKTOP_XVFB_PID/fd" -maxdepth 1 -lname 'socket:*' -printf '%l\n' 2>/dev/null |
    tr -d 'socket:[]' | grep -qxF -f <(echo "$listening")
}

# grep reads to the end (no -q), so a caller's `set -o pipefail` does not
# see the writer killed by SIGPIPE.
_desktop_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep 'window id' >/dev/null; }

desktop_stop() {
  local pid i
  tray_stop
  for ((i = ${#_desktop_pids[@]} - 1; i >= 0; i--)); do
    pid=${_desktop_pids[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${_desktop_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  _desktop_pids=()
  DESKTOP_XVFB_PID=""
  DESKTOP_WM_PID=""
}

# Window ids of the icons docked in the tray host, one a line. trayer keeps
# each docked client as a child of a socket window of its own.
tray_icons() {
  local panel
  panel=$(xdotool search --name '^panel$' 2>/dev/null | head -n 1)
  [[ -n "$panel" ]] || return 1
  xwininfo -tree -id "$panel" 2>/dev/null | awk '
    /^ +0x[0-9a-f]+/ {
      match($0, /^ +/); indent = RLENGTH
      if (first == 0) first = indent
      # Grand-children of the panel: the embedded icon windows.
      if (indent > first) print $1
    }'
}

tray_icon_count() {
  local n
  n=$(tray_icons | grep -c . || true)
  echo "${n:-0}"
}

# For wait_until: at least / at most so many icons docked.
tray_icons_at_least() { test "$(tray_icon_count)" -ge "$1"; }
tray_icons_at_most() { test "$(tray_icon_count)" -le "$1"; }

# Screen centre "X Y" of the first docked icon; fails when there is none.
tray_icon_xy() {
  local icon
  icon=$(tray_icons | head -n 1)
  [[ -n "$icon" ]] || return 1
  xwininfo -id "$icon" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { if (w == "") exit 1; printf "%d %d\n", x + w / 2, y + h / 2 }'
}

# Ids of the windows whose name matches, visible or not.
window_by_name() { xdotool search --name "$1" 2>/dev/null; }

# Whether a window is mapped (shown). xwininfo given no window waits for a
# click on one: an empty id is refused, never passed on.
window_visible() {
  [[ -n "$1" ]] && xwininfo -id "$1" 2>/dev/null | grep 'Map State: IsViewable' >/dev/null
}

screenshot() { import -window root "$1"; }

# Opens the menu of the tray icon at X Y (right button down, as the menu
# opens on the press) and chooses an item by its access key KEY.
tray_menu_choose_at() {
  xdotool mousemove "$1" "$2" mousedown 3
  sleep 0.6
  xdotool mouseup 3
  sleep 0.3
  xdotool key "$3"
  sleep 0.5
}

# The same on the first docked icon.
tray_menu_choose() {
  local xy
  xy=$(tray_icon_xy) || return 1
  tray_menu_choose_at $xy "$1"
}

tray_double_click() {
  local xy
  xy=$(tray_icon_xy) || return 1
  set -- $xy
  xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1
}

# "X Y WIDTH HEIGHT" of a window's client area on the screen.
window_rect() {
  [[ -n "$1" ]] || return 1
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { if (w == "") exit 1; print x, y, w, h }'
}

# Clicks the close button in the window manager's frame of a window.
click_close_button() {
  local rect
  rect=$(window_rect "$1") || return 1
  set -- $rect
  # openbox draws the close button at the right end of the title bar.
  xdotool mousemove $(($1 + $3 - 10)) $(($2 - 10)) click 1
}
