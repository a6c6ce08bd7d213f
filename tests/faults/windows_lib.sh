# The Windows edition under faults, on Wine with the desktop harness. Needs
# PIRKAMERO_EXE, WINPROBE_EXE, HOLD_OPEN_EXE, PROC_STATS_EXE, KEY_RIGHTS_EXE and a private
# WINEPREFIX (run_windows.sh sets them). Reuses the edition's own scenario
# steps (the tray icon under Wine, the popup menu, winprobe).
FAULTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$FAULTS_DIR/../e2e/desktop.sh"
source "$FAULTS_DIR/common.sh"
source "$FAULTS_DIR/../win/scenario_steps.sh"
: "${HOLD_OPEN_EXE:?}" "${PROC_STATS_EXE:?}" "${KEY_RIGHTS_EXE:?}"

WORK=$(mktemp -d /tmp/pirkamero-faults.XXXXXX)

# A line as the Windows edition writes it under Wine's English settings:
# code page 1252 (ó is 0xF3), a 12-hour clock, CR LF.
WIN_LINE_RE=$'^[0-9]{1,2}:[0-9]{2}:[0-9]{2}( [AP]M)? Szabad mem\xF3ria: [0-9]+ kB \\( *[0-9]+\\.[0-9] MB\\) [0-9]{1,3}%\r$'
win_malformed_lines() { LC_ALL=C grep -avE "$WIN_LINE_RE" "$1" || true; }
win_line_count() {
  local n
  n=$(LC_ALL=C grep -acE "$WIN_LINE_RE" "$1" 2>/dev/null || true)
  echo "${n:-0}"
}
win_ends_with_crlf() { test ! -s "$1" || test "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" = '\r\n'; }

# The open error boxes (dialog class) and their caption and text, as Wine
# has them.
box_count() { error_boxes; }
box_caption() { probe list | awk -F'\t' '$2 == "#32770" && $4 == "visible=1" { print $3 }' | head -n 1; }
box_says() { probe texts 'class:#32770' | grep -qxF "$(printf 'Static\t%s' "$1")"; }
one_box() { test "$(error_boxes)" -eq 1; }
no_box() { test "$(error_boxes)" -eq 0; }
# OK on the open box, then that box gone: a failure that goes on may open
# the next one at once, so "no box" is not what to wait for.
box_handle() { probe list | awk -F'\t' '$2 == "#32770" && $4 == "visible=1" { print $1 }' | head -n 1; }
box_gone() { ! probe list | awk -F'\t' -v h="$1" '$1 == h && $4 == "visible=1"' | grep -q .; }
press_ok() {
  local box
  box=$(box_handle)
  [[ -n "$box" ]] || return 1
  probe press "hwnd:$box" OK && wait_until 5 box_gone "$box"
}

# Samples the open error boxes for SECONDS (each probe takes a moment under
# Wine) and prints the largest count seen.
most_boxes_during() {
  local most=0 n deadline=$((SECONDS + $1))
  while ((SECONDS < deadline)); do
    n=$(error_boxes)
    ((n > most)) && most=$n
  done
  echo "$most"
}

# Shows the main window from the tray and moves TrackBar1 to its first
# position with a click on its thumb and Home: 200 ms.
hide_main() {
  local x y w h id
  id=$(main_window_id)
  [[ -n "$id" ]] || return 1
  read -r x y w h < <(geometry "$id")
  xdotool mousemove $((x + w - 12)) $((y + 12)) sleep 0.2 click 1
  wait_until 5 main_hidden
}
# Wine may route a click on the icon elsewhere for a while after it docks,
# and a menu may close at once: each tray step is checked and tried again,
# from a fresh search for the icon's spot, and after two misses with the
# tray host started again (Wine docks the icon anew).
tray_retry() { # tray_retry ATTEMPT
  close_menu 2>/dev/null
  ICON_XY=""
  if (($1 == 2)); then
    tray_stop
    sleep 1 # Wine docks anew only once it has seen the old host go
    tray_start && wait_until 15 tray_has_icon
  fi
}
show_main() {
  local attempt
  for attempt in 1 2 3 4; do
    main_visible && return 0
    if ((attempt % 2)); then icon_double_click; else tray_menu 1; fi
    wait_until 5 main_visible && return 0
    tray_retry "$attempt"
  done
  return 1
}
fast_interval() {
  show_main || return 1
  sleep 0.5
  click_main 90 160 || return 1
  xdotool key Home
  sleep 0.5
  hide_main
}

# "Naplózás" from the tray menu until the (hidden) check box shows STATE
# (1 on, 0 off).
logging_state() { probe check class:PirkameroTForm1 Naplózás; }
logging_is() { test "$(logging_state)" = "$1"; }
set_logging() {
  local attempt
  for attempt in 1 2 3 4; do
    logging_is "$1" && return 0
    tray_menu 0
    wait_until 5 logging_is "$1" && return 0
    tray_retry "$attempt"
  done
  return 1
}

# Lines the log gains per second over SECONDS.
line_rate() {
  local file=$1 seconds=$2 before
  before=$(win_line_count "$file")
  sleep "$seconds"
  echo $((($(win_line_count "$file") - before) / seconds))
}
lines_beyond() { test "$(win_line_count "$1")" -gt "$2"; }

# Windows handles of the program, from wineserver's process list.
win_handles() { wine "$PROC_STATS_EXE" pirkamero.exe 2>/dev/null | tr -d '\r' | awk '{ print $1 }'; }

# "Kilép" from the tray menu, tried again while the program runs.
quit_program() {
  local attempt
  for attempt in 1 2 3 4; do
    program_running || return 0
    tray_menu 2
    wait_until 10 bash -c "! kill -0 $PROGRAM_PID 2>/dev/null" && return 0
    tray_retry "$attempt"
  done
  return 1
}

faults_cleanup() {
  stop_program
  desktop_stop
  chmod -R u+w "$WORK" 2>/dev/null
  rm -rf "$WORK"
}

# A check the rest of the scenario depends on: on failure it ends there.
require() { check "$@" || { scenario_end "$(basename "$0" .sh)"; exit 1; }; }

# The head of the scenarios that work the program fast: the desktop, the
# program started in DIR, its icon docked and TrackBar1 at 200 ms.
start_fast_program() {
  start_desktop || exit 1
  start_program "$1" || { echo "FAIL - the program did not start"; exit 1; }
  require "the icon docks" wait_until 10 tray_has_icon
  require "TrackBar1 to 200 ms" fast_interval
}
