# A headless sway (software rendering, no input devices) with swaybar, which
# is a StatusNotifierItem watcher and host, on the session bus the scenario
# runs in. sway refuses to run as root, so a scenario started as root runs
# itself again as an unprivileged user (sway_enter). Source sni_lib.sh first.
SWAY_PID=""
KEYBOARD_PID=""
SWAY_UID=65534
SWAY_GID=65534

# sway_enter SCRIPT ARGS...: as root, runs the script again as the
# unprivileged user with a home and runtime folder of its own; returns only
# in the run that goes on.
sway_enter() {
  local script=$1
  shift
  if [[ $(id -u) -eq 0 ]]; then
    local home tests
    home=$(mktemp -d /tmp/pirkamero-sway.XXXXXX)
    mkdir -m 700 "$home/run"
    # The user may not reach the checkout (a clone in root's home is closed
    # to others): it runs copies of the scenarios and of the program.
    script=$(readlink -f "$script")
    tests=$(cd "$(dirname "$script")/../.." && pwd)
    cp -r "$tests" "$home/tests"
    cp "$PIRKAMERO_BIN" "$home/pirkamero"
    chown -R "$SWAY_UID:$SWAY_GID" "$home"
    setpriv --reuid="$SWAY_UID" --regid="$SWAY_GID" --clear-groups \
      env HOME="$home" XDG_RUNTIME_DIR="$home/run" PIRKAMERO_BIN="$home/pirkamero" \
      bash "$home/tests/${script#"$tests"/}" "$@"
    local rc=$?
    rm -rf "$home"
    exit $rc
  fi
  if [[ -z "${PIRKAMERO_PRIVATE_BUS:-}" ]]; then
    if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
      XDG_RUNTIME_DIR=$(mktemp -d /tmp/pirkamero-run.XXXXXX)
      export XDG_RUNTIME_DIR
    fi
    PIRKAMERO_PRIVATE_BUS=1 exec dbus-run-session -- bash "$script" "$@" \
      2> >(grep -v 'Failed to set fd limit' >&2)
  fi
}

# sway_start SCALE: the output 1024x768 at that scale on a plain blue ground,
# with swaybar. sway_start SCALE x11: sway in a window of the X display
# (DISPLAY, kept in SWAY_X_DISPLAY), where xdotool gives it a real pointer,
# and no bar: the scenario brings its own.
sway_start() {
  local scale=${1:-1} backend=${2:-headless} config="$E2E_WORK/sway.conf" before
  local -a run=(env -u DISPLAY -u WAYLAND_DISPLAY WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1)
  local output=HEADLESS-1 bar='bar {
  status_command sleep 100000
  tray_output *
}'
  if [[ "$backend" == x11 ]]; then
    SWAY_X_DISPLAY=$DISPLAY
    run=(env -u WAYLAND_DISPLAY WLR_BACKENDS=x11)
    output=X11-1
    bar=""
  fi
  cat >"$config" <<CONF
output $output resolution 1024x768 scale $scale background #0000ff solid_color
default_border none
default_floating_border none
$bar
CONF
  before=$(ls "$XDG_RUNTIME_DIR" 2>/dev/null | grep -c '^wayland-[0-9]*$')
  "${run[@]}" WLR_RENDERER=pixman sway -c "$config" >"$E2E_WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  local i
  for i in $(seq 75); do
    export SWAYSOCK
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*."$SWAY_PID".sock 2>/dev/null | head -n 1)
    [[ -n "$SWAYSOCK" ]] && swaymsg -t get_version >/dev/null 2>&1 && break
    sleep 0.2
  done
  [[ -n "$SWAYSOCK" ]] || { echo "sway_lib.sh: sway did not start" >&2; return 1; }
  WAYLAND_DISPLAY=$(ls -t "$XDG_RUNTIME_DIR" | grep -m 1 '^wayland-[0-9]*$')
  export WAYLAND_DISPLAY
  unset DISPLAY
  # With no input device the seat has no keyboard, and a client started
  # then never asks for one: a virtual keyboard stays plugged in (a wtype
  # that only waits), so later wtype keys reach the program.
  wtype -s 1000000 &
  KEYBOARD_PID=$!
  sleep 0.5
}

sway_stop() {
  if [[ -n "$KEYBOARD_PID" ]]; then
    kill "$KEYBOARD_PID" 2>/dev/null || true
    wait "$KEYBOARD_PID" 2>/dev/null || true
    KEYBOARD_PID=""
  fi
  [[ -n "$SWAY_PID" ]] || return 0
  kill "$SWAY_PID" 2>/dev/null || true
  wait "$SWAY_PID" 2>/dev/null || true
  SWAY_PID=""
}

# The program natively on Wayland, with its trace.
start_wayland_program() {
  : >"$PROG_TRACE"
  (cd "$E2E_WORK" && exec env LC_ALL=C.UTF-8 PIRKAMERO_TRACE=1 XDG_CONFIG_HOME="$E2E_WORK/config" \
    QT_QPA_PLATFORM=wayland "$@" "$PIRKAMERO_BIN") 2>"$PROG_TRACE" &
  PROG_PID=$!
  wait_until 20 grep -q '^pirkamero: tick:' "$PROG_TRACE"
}

# "x y width height" of the shown window whose name matches the pattern, in
# the output's logical pixels; fails when there is none.
sway_window() {
  swaymsg -t get_tree | "$SNI_PY" -c '
import json, re, sys
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
for n in walk(json.load(sys.stdin)):
    if n.get("pid") and n.get("visible") and re.search(sys.argv[1], n.get("name") or ""):
        r = n["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        sys.exit(0)
sys.exit(1)' "$1"
}
sway_window_shown() { sway_window "$1" >/dev/null; }
sway_window_gone() { ! sway_window "$1" >/dev/null; }
# Whether sway has given the shown window whose name matches the pattern
# the focus.
sway_window_focused() {
  swaymsg -t get_tree | "$SNI_PY" -c '
import json, re, sys
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
sys.exit(not any(n.get("pid") and n.get("visible") and n.get("focused") and
                 re.search(sys.argv[1], n.get("name") or "") for n in walk(json.load(sys.stdin))))' "$1"
}

# Share (0 to 1) of the pixels of a box of a screenshot that are the blue
# ground.
blue_share() {
  # ImageMagick 7 (Debian 13) prints a line 'list' before -fx's figure:
  # the figure is the last line.
  local shot=$1 x=$2 y=$3 w=$4 h=$5
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage \
    -fx 'b > 0.8 && r < 0.3 && g < 0.3' -format '%[fx:mean]' info: | tail -n 1
}

sway_cleanup() {
  stop_program
  watcher_stop
  sway_stop
}
