# The Linux edition's driver for the end-to-end and fault scenarios; it
# sources the desktop harness. Each scenario starts the program on the
# virtual desktop, reads what it shows from outside (window names, the
# tray, the screen, files) and from its opt-in trace (PIRKAMERO_TRACE=1
# prints each tick's texts to stderr), and stops everything it started by
# pid. windows_driver.sh offers the same verbs for the Windows edition:
# start_desktop, start_program, program_running, stop_program, icon_docked,
# icon_double_click, show_window, set_logging, error_box_count /
# error_box_caption / error_box_says / close_error_box, LOG_LINE_RE, and
# the program's pid in PROG_PID. The bookkeeping (check, scenario_begin,
# scenario_end, $E2E_WORK) is tests/e2e/scenario.sh's, sourced here.

source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PIRKAMERO_BIN=${PIRKAMERO_BIN:-$E2E_ROOT/build/release/src/linux/pirkamero}
PROG_PID=""
# The program's trace, in the scenario's work folder.
PROG_TRACE=""
scenario_on_begin 'PROG_TRACE=$E2E_WORK/trace.log'

# A meminfo text with the given kB figures, laid out as the kernel does.
fake_meminfo() {
  local file=$1 total=$2 avail=$3
  printf 'MemTotal:       %8d kB\nMemFree:        %8d kB\nMemAvailable:   %8d kB\nBuffers:               0 kB\nCached:                0 kB\n' \
    "$total" "$avail" "$avail" >"$file"
}

# start_program [--meminfo FILE] [--cwd DIR] [--config DIR] [--locale NAME]
#               [--platform QPA]
# With --meminfo the program runs in a mount namespace of its own where FILE
# is bind-mounted over /proc/meminfo; the process id stays the program's.
# --platform names Qt's platform plugin (xcb unless given).
start_program() {
  local meminfo="" cwd="$E2E_WORK" config="$E2E_WORK/config" locale=C.UTF-8 platform=xcb
  while (($#)); do
    case "$1" in
      --meminfo) meminfo=$2; shift 2 ;;
      --cwd) cwd=$2; shift 2 ;;
      --config) config=$2; shift 2 ;;
      --locale) locale=$2; shift 2 ;;
      --platform) platform=$2; shift 2 ;;
      *) echo "start_program: unknown $1" >&2; return 2 ;;
    esac
  done
  mkdir -p "$config"
  : >"$PROG_TRACE"
  local -a launch=(env LC_ALL="$locale" PIRKAMERO_TRACE=1 XDG_CONFIG_HOME="$config"
    QT_QPA_PLATFORM="$platform")
  if [[ -n "$meminfo" ]]; then
    # A user who is not root gets a user namespace where it keeps its own
    # id: the bus takes a connection only from the user it knows.
    local -a ns=(unshare -m)
    [[ $(id -u) -eq 0 ]] || ns=(unshare --map-current-user --keep-caps -m)
    (cd "$cwd" && exec "${ns[@]}" sh -c 'mount --bind "$1" /proc/meminfo && shift && exec "$@"' \
      sh "$meminfo" "${launch[@]}" "$PIRKAMERO_BIN") 2>"$PROG_TRACE" &
  else
    (cd "$cwd" && exec "${launch[@]}" "$PIRKAMERO_BIN") 2>"$PROG_TRACE" &
  fi
  PROG_PID=$!
  wait_until 20 grep -q '^pirkamero: tick:' "$PROG_TRACE"
}

program_running() { kill -0 "$PROG_PID" 2>/dev/null; }

# Waits up to SECONDS for the program to end by itself; EXIT_CODE is then
# its exit status, or "timeout" while it still runs (and the call fails).
await_exit() {
  EXIT_CODE=timeout
  wait_until "$1" bash -c "! kill -0 $PROG_PID" || return 1
  wait "$PROG_PID"
  EXIT_CODE=$?
  PROG_PID=""
}

stop_program() {
  [[ -n "$PROG_PID" ]] || return 0
  kill "$PROG_PID" 2>/dev/null || true
  wait "$PROG_PID" 2>/dev/null || true
  PROG_PID=""
}

# The texts of the latest tick, as traced.
last_tick() { grep '^pirkamero: tick:' "$PROG_TRACE" | tail -n 1; }
tick_count() { grep -c '^pirkamero: tick:' "$PROG_TRACE" || true; }

# Whether each text of the window fits its control, as the program measured
# it at its latest showing with the fonts and style it got ("fit: NAME
# text=W room=R size=P" in the trace); prints those cut off.
texts_fit() {
  local latest
  # The latest measurement of each control.
  latest=$(awk '/^pirkamero: fit: / { last[$3] = $0 } END { for (n in last) print last[n] }' \
    "$PROG_TRACE")
  local name
  for name in Label1 Label2 Label3 Label4 Label5 Label6 Label7 Button1 CheckBox1 CheckBox2; do
    grep -q "fit: $name " <<<"$latest" || { echo "    $name: not measured"; return 1; }
  done
  awk '{ for (i = 4; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
         if (v["text"] + 0 > v["room"] + 0) { print "    cut:" substr($0, 16); cut = 1 } }
       END { exit cut }' <<<"$latest"
}

# With E2E_SHOTS=DIR, keeps a picture of window ID there as NAME.png.
keep_window_shot() {
  [[ -n "${E2E_SHOTS:-}" ]] || return 0
  mkdir -p "$E2E_SHOTS"
  import -window "$1" "$E2E_SHOTS/$2.png" 2>/dev/null || true
}

# The main window: its caption always ends in "szabad".
main_window() { window_by_name 'szabad$' | head -n 1; }

# Conditions for wait_until, evaluated afresh at every poll.
main_window_exists() { test -n "$(main_window)"; }
# Each showing builds the window afresh, under a new id: read it again then.
main_window_shown() { window_visible "$(main_window)"; }
# icon_docked [PID]: an icon docked, or that program's icon.
icon_docked() {
  if (($#)); then tray_icon_xy_of "$1" >/dev/null; else test "$(tray_icon_count)" -ge 1; fi
}
no_icon_docked() { test "$(tray_icon_count)" -eq 0; }
ticks_beyond() { test "$(tick_count)" -gt "$1"; }

# Label4's latest text, as traced, reads MS milliseconds.
label4_is() { [[ $(grep '^pirkamero: label4: ' "$PROG_TRACE" | tail -n 1) == "pirkamero: label4: Frissítés: $1 ms" ]]; }
# The main window's (WIN) opacity as the window manager reads it, as a
# byte (255 when the property is absent: opaque).
alpha() {
  local value
  value=$(xprop -id "$WIN" -notype _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.*= //p')
  if [[ -z "$value" ]]; then echo 255; else echo $(((value * 255 + 2147483647) / 4294967295)); fi
}
alpha_is() { [[ $(alpha) -eq $1 ]]; }

# Number of pixels of exactly COLOUR (#RRGGBB) in a box of a screenshot.
count_colour() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 colour=$6
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage txt:- | grep -ci "$colour" || true
}

# Pixels of COLOUR in the docked icon's picture.
icon_colour_pixels() {
  local colour=$1 shot="$E2E_WORK/icon.png" xy
  xy=$(tray_icon_xy) || { echo 0; return; }
  set -- $xy
  screenshot "$shot"
  count_colour "$shot" $(($1 - 11)) $(($2 - 11)) 22 22 "$colour"
}

# Screen centre "X Y" of the tray icon of the program with this pid.
tray_icon_xy_of() {
  local pid=$1 icon
  for icon in $(tray_icons); do
    if xprop -id "$icon" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then
      xwininfo -id "$icon" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { if (w == "") exit 1; printf "%d %d\n", x + w / 2, y + h / 2 }'
      return
    fi
  done
  return 1
}

# Opens the tray menu of that program's icon and chooses an item by its
# access key; shows its window with a double-click on its icon.
tray_menu_choose_of() {
  local xy
  xy=$(tray_icon_xy_of "$1") || return 1
  tray_menu_choose_at $xy "$2"
}
tray_double_click_of() {
  local xy
  xy=$(tray_icon_xy_of "$1") || return 1
  set -- $xy
  xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1
}

# Alt+S opens the menu bar's menu of the focused window, and once the
# menu is shown, KEY chooses from it: a key sent before the menu is mapped
# goes to the window instead. The menu is a window of the program's own
# that the window manager does not manage (override-redirect, a child of
# the root, where the tray icon is the tray's child), and not a tool tip;
# Qt marks it a drop-down menu at its first showing only.
menu_bar_menu_open() {
  local w root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  for w in $(xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
    [[ $(xwininfo -id "$w" -tree | awk '/Parent window id:/ { print $4 }') == "$root" ]] || continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP || return 0
  done
  return 1
}
# focus_on WINDOW: WINDOW activated, and it has the focus.
focus_on() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]
}
# menu_bar_choose [--in WINDOW] KEY: with --in, first WINDOW is activated
# and must have the focus. An error box that opens meanwhile takes it
# (openbox gives the focus to a new window), and Alt+S would go to the box:
# the caller tries again (wait_until), as a user would.
menu_bar_choose() {
  if [[ $1 == --in ]]; then
    focus_on "$2" || return 1
    shift 2
  fi
  xdotool key alt+s
  wait_until 5 menu_bar_menu_open || return 1
  xdotool key "$1"
}

# Logging is on while the ticks report how their line went (" log=ok" or
# " log=failed" at the end of the traced tick).
logging_is() { # logging_is STATE [TRACE]
  local tick
  tick=$(grep '^pirkamero: tick:' "${2:-$PROG_TRACE}" | tail -n 1)
  if (($1)); then [[ $tick == *' log='* ]]; else [[ -n $tick && $tick != *' log='* ]]; fi
}
# set_logging STATE [PID TRACE]: "Naplózás" from the tray menu of the
# program (the scenario's one by default) when logging is not in STATE (1
# on, 0 off), then the next ticks show it so.
set_logging() {
  local state=$1 pid=${2:-$PROG_PID} trace=${3:-$PROG_TRACE}
  logging_is "$state" "$trace" && return 0
  tray_menu_choose_of "$pid" n || return 1
  wait_until 5 logging_is "$state" "$trace"
}

# The error report: a message box captioned with the application title,
# "NN% szabad memória" (the main window's name ends in "szabad"). Its text
# is not readable from outside; the program traces each report as
# "pirkamero: error: [CAPTION] TEXT".
titled_windows() { xdotool search --onlyvisible --name '^[0-9]+% szabad memória$' 2>/dev/null; }
error_box_count() {
  local n
  n=$(titled_windows | grep -c . || true)
  echo "${n:-0}"
}
error_box_open() { test "$(error_box_count)" -ge 1; }
no_error_box() { test "$(error_box_count)" -eq 0; }
error_box_caption() { xdotool getwindowname "$(titled_windows | head -n 1)" 2>/dev/null; }
last_report() { grep '^pirkamero: error:' "${1:-$PROG_TRACE}" | tail -n 1; }
reports_shown() { grep -c '^pirkamero: error:' "${1:-$PROG_TRACE}" || true; }
# error_box_says TEXT [TRACE]: the latest report reads TEXT.
error_box_says() { grep -qF "] $1" <<<"$(last_report "${2:-$PROG_TRACE}")"; }
# For sampling the boxes (most_error_boxes_during): a count is quick here.
ERROR_BOX_POLL=0.2

# Presses OK (the default button) on the open error box.
close_error_box() {
  local box
  box=$(titled_windows | head -n 1)
  [[ -n "$box" ]] || return 1
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_until 5 bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable"
}

# A log line as the program writes it (the time in the locale's style, or a
# 12-hour clock with its designator), in UTF-8, without its line end.
LOG_LINE_RE='^[0-9]{1,2}:[0-9]{2}:[0-9]{2}( [AP]M)? Szabad memória: [0-9]+ kB \( *[0-9]+\.[0-9] MB\) [0-9]{1,3}%$'
# Lines of FILE that are not a well-formed log line; with a second pattern,
# lines matching either count as well formed (another writer's own lines).
malformed_lines() {
  local file=$1 other=${2:-}
  if [[ -n "$other" ]]; then
    LC_ALL=C.UTF-8 grep -avE "$LOG_LINE_RE|$other" "$file" || true
  else
    LC_ALL=C.UTF-8 grep -avE "$LOG_LINE_RE" "$file" || true
  fi
}
# The file ends with a line end (no half line at its end).
ends_with_line_end() { test ! -s "$1" || test "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n'; }
log_line_count() {
  local n
  n=$(LC_ALL=C.UTF-8 grep -acE "$LOG_LINE_RE" "$1" || true)
  echo "${n:-0}"
}

# A double-click on the (first) docked icon.
icon_double_click() { tray_double_click; }

# Shows the main window with a double-click on the icon and activates it;
# sets WIN to its id.
show_window() {
  icon_double_click || return 1
  wait_until 10 main_window_exists || return 1
  WIN=$(main_window)
  wait_until 5 window_visible "$WIN" || return 1
  xdotool windowactivate --sync "$WIN" 2>/dev/null
  sleep 0.3
}

# Works "Automatikus indítás" with the keyboard in the window that
# show_window activated: its first activation gives the focus to
# TrackBar1, and four tabs reach CheckBox2.
tick_autostart() { xdotool key Tab Tab Tab Tab space; }

# Sets cx cy to the screen position of the client area (below the menu
# bar), 289 x 209 at the bottom of the main window.
client_origin() {
  local x y w h
  read -r x y w h < <(window_rect "$WIN")
  cx=$x
  cy=$((y + h - 209))
}
