# The Windows edition's driver for the end-to-end and fault scenarios, under
# Wine; it sources the bookkeeping (scenario.sh) and the desktop harness.
# Needs PIRKAMERO_EXE, WINPROBE_EXE and WINEPREFIX. linux_driver.sh offers
# the same verbs for the Linux edition: start_desktop, start_program,
# program_running, stop_program, icon_docked, icon_double_click,
# show_window, set_logging, error_box_count / error_box_caption /
# error_box_says / close_error_box, LOG_LINE_RE, and the program's pid in
# PROG_PID. A scenario that leaves more behind than the program and the
# desktop defines scenario_cleanup, run at exit after the program has
# stopped.

source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

: "${PIRKAMERO_EXE:?}" "${WINPROBE_EXE:?}" "${WINEPREFIX:?}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

PROG_PID=""

# The virtual desktop (start_desktop): a second try when the first did not
# come up.
DESKTOP_TRIES=2

# winprobe's answer without its CRs, with its exit status also where the
# scenario runs without pipefail (a pipe's status would be that of tr). No
# standard input: a caller may be reading a table from it.
probe() {
  local out status
  out=$(wine "$WINPROBE_EXE" "$@" </dev/null 2>/dev/null)
  status=$?
  [[ -z "$out" ]] || printf '%s\n' "${out//$'\r'/}"
  return "$status"
}

# Starts the program in directory $1; waits for its first tick.
start_program() {
  (cd "$1" && exec wine "$PIRKAMERO_EXE" >/dev/null 2>&1) &
  PROG_PID=$!
  wait_until 30 main_window_id
}

# set_free_share PERCENT FILE: a /proc/meminfo of this machine's total with
# PERCENT of it free, written in place with fixed-width figures, so a tick
# never reads a half written file (Wine reads MemFree, Buffers and Cached).
set_free_share() {
  local total_kb free
  total_kb=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo)
  free=$((total_kb * $1 / 100))
  printf 'MemTotal:       %12d kB\nMemFree:        %12d kB\nMemAvailable:   %12d kB\nBuffers:        %12d kB\nCached:         %12d kB\n' \
    "$total_kb" "$free" "$free" 0 0 | dd of="$2" conv=notrunc status=none
}

# Starts the program in directory $1 inside a mount namespace of its own,
# where file $2 stands in for /proc/meminfo; the pid stays the program's.
# Wine's messages (WINEDEBUG) go to file $3 when given.
start_program_in_namespace() {
  (cd "$1" && exec unshare -m sh -c 'mount --bind "$1" /proc/meminfo && shift && exec "$@"' \
    sh "$2" wine "$PIRKAMERO_EXE" >/dev/null 2>"${3:-/dev/null}") &
  PROG_PID=$!
  wait_until 30 main_window_id
}

program_running() { [[ -n "$PROG_PID" ]] && kill -0 "$PROG_PID" 2>/dev/null; }

stop_program() {
  if program_running; then
    kill "$PROG_PID" 2>/dev/null || true
    wait "$PROG_PID" 2>/dev/null || true
  fi
  PROG_PID=""
}

# The main window: its caption is the free memory once a tick has run.
main_window_id() { xdotool search --name ' MB \([0-9]+%\) szabad$' 2>/dev/null | head -n 1; }
main_caption() { xdotool getwindowname "$(main_window_id)"; }
# xwininfo asks for a click when given no window: never call it without one.
main_visible() {
  local id
  id=$(main_window_id)
  [[ -n "$id" ]] && window_visible "$id"
}
main_hidden() {
  local id
  id=$(main_window_id)
  [[ -n "$id" ]] && ! window_visible "$id"
}
window_named_visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# X Y W H of a window as the X server has it.
geometry() {
  [[ -n "$1" ]] || return 1
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

# Pixels of exactly #RRGGBB in the docked icon (the first the tray host
# holds), 0 when none is docked.
tray_pixels() {
  local icon ix iy iw ih
  icon=$(tray_icons | head -n 1)
  [[ -n "$icon" ]] || { echo 0; return; }
  read -r ix iy iw ih < <(geometry "$icon")
  import -window root -crop "${iw}x$ih+$ix+$iy" "$E2E_WORK/icon.png" 2>/dev/null
  convert "$E2E_WORK/icon.png" txt:- | grep -ci "#$1" || true
}

# Wine keeps the geometry the tray host's windows had when the icon docked
# (often before the host laid them out) and places mouse input by it, so a
# click lands on the icon only at some columns of it. Which ones depends on
# that race: find one by trying, with a right press that must open the menu.
ICON_XY=""

icon_candidates() {
  local icon ix iy iw ih
  icon=$(tray_icons | head -n 1)
  [[ -n "$icon" ]] || return 1
  read -r ix iy iw ih < <(geometry "$icon")
  local y=$((iy + ih / 2))
  # Where the X window meets each of Wine's rectangles of the tray host's
  # windows, then the icon's edges and centre.
  probe list | awk -v ix="$ix" -v iw="$iw" -v y="$y" -F'\t' '
    $1 ~ /^ +child/ { split($4, r, ","); l = r[1] > ix ? r[1] : ix
      rr = r[3] < ix + iw ? r[3] : ix + iw; if (l < rr) print int((l + rr - 1) / 2), y }'
  echo "$ix $y"
  echo "$((ix + iw - 1)) $y"
  echo "$((ix + iw / 2)) $y"
}

# The X window of the open popup menu: the one of the program's windows at
# the menu's rectangle.
menu_x_window() {
  local left top right bottom
  read -r left top right bottom < <(probe rect 'class:#32768') || return 1
  xwininfo -root -tree | awk -v at="$((right - left))x$((bottom - top))+$left+$top" \
    '/"pirkamero.exe"/ && index($0, " " at " ") { print $1; exit }'
}

# Wine 10 leaves the keyboard focus where it was when the hidden window opens
# the tray menu, and a click outside Wine's windows does not reach the menu:
# neither Escape nor a click elsewhere closes it then (an item still can).
# The menu is given the focus for the Escape.
close_menu() {
  xdotool key Escape
  wait_until 2 menu_closed && return 0
  local menu
  menu=$(menu_x_window)
  if [[ -n "$menu" ]]; then
    xdotool windowfocus "$menu" 2>/dev/null
    xdotool key Escape
    wait_until 2 menu_closed && return 0
  fi
  xdotool mousemove 5 5 click 1
  wait_until 3 menu_closed
}

# The major version of Wine, 8 for "wine-8.0 (Debian 8.0~repack-4)".
wine_major() { wine --version 2>/dev/null | sed -n 's/^wine-\([0-9]*\).*/\1/p'; }
# Whether a tray host started again gets the icon docked whole: Wine 8 docks
# it anew, with another outcome of its docking race; Wine 10 docks it drawn
# but deaf to the mouse (window.sh), so there a restart only loses it.
WINE_MAJOR=""
host_restart_docks_anew() {
  [[ -n "$WINE_MAJOR" ]] || WINE_MAJOR=$(wine_major)
  ((${WINE_MAJOR:-0} < 10))
}

# Near the screen's corner Wine may place the menu under the pointer, and
# releasing the button there would choose an item ("Kilép" at the bottom):
# the button is released away from the menu.
find_icon_point() {
  local x y round
  # Right after docking Wine may not answer anywhere yet: a few rounds.
  for round in 1 2 3 4 5; do
    while read -r x y; do
      xdotool mousemove "$x" "$y" sleep 0.2 mousedown 3
      if wait_until 2 menu_open; then
        xdotool mousemove 5 5 mouseup 3
        close_menu
        ICON_XY="$x $y"
        return 0
      fi
      xdotool mousemove 5 5 mouseup 3
    done < <(icon_candidates | awk '!seen[$0]++')
    sleep 1
  done
  return 1
}

# Says where the icon is, for the log of a failed scenario.
icon_diagnosis() {
  local icon
  icon=$(tray_icons | head -n 1)
  echo "  icon in X: ${icon:+$(geometry "$icon")}" >&2
  probe list | grep -A3 foreign_window | sed 's/^/  wine: /' >&2
}

# When no column answers, the tray host is started again: Wine 8 docks the
# icon anew, with another outcome of the race, once it has seen the old
# host go. Under Wine 10 the search is only made again.
icon_xy() {
  local attempt
  for attempt in 1 2 3; do
    [[ -n "$ICON_XY" ]] && break
    wait_until 15 icon_docked || return 1
    find_icon_point && break
    host_restart_docks_anew || continue
    echo "  (the icon answers nowhere: docking it again)" >&2
    tray_stop
    sleep 1
    tray_start || return 1
  done
  [[ -n "$ICON_XY" ]] && echo "$ICON_XY"
}

icon_docked() { [[ $(tray_icon_count) -eq 1 ]]; }

icon_double_click() {
  local x y
  icon_xy >/dev/null || { icon_diagnosis; return 1; }
  read -r x y <<<"$ICON_XY"
  xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
}

# Presses the right button on the icon and leaves it down.
icon_right_press() {
  local x y
  icon_xy >/dev/null || { icon_diagnosis; return 1; }
  read -r x y <<<"$ICON_XY"
  xdotool mousemove "$x" "$y" sleep 0.2 mousedown 3
}

menu_open() { probe rect 'class:#32768' >/dev/null; }
menu_closed() { ! menu_open; }

# Clicks item $1 (0, 1, ...) of the open popup menu of $2 items (3).
menu_choose() {
  local left top right bottom
  read -r left top right bottom < <(probe rect 'class:#32768') || return 1
  local item=$(((bottom - top - 6) / ${2:-3}))
  xdotool mousemove $((left + 30)) $((top + 3 + item * $1 + item / 2)) sleep 0.3 click 1
}

# Opens the tray menu and chooses an item: 0 Naplózás, 1 Ablakban, 2 Kilép.
tray_menu() {
  icon_right_press || return 1
  wait_until 5 menu_open || { xdotool mousemove 5 5 mouseup 3; return 1; }
  xdotool mousemove 5 5 mouseup 3
  sleep 0.3
  menu_open || return 1
  menu_choose "$1"
}

# Once the icon docks: "Ablakban" from its menu, the window shown and the
# menu gone.
show_window_from_menu() {
  wait_until 10 icon_docked
  tray_menu 1
  wait_until 10 main_visible || return 1
  menu_closed || close_menu
  return 0
}

# Dark pixels in the mark column of the first item of the window's context
# menu (the Menu key opens it): whether "Naplózás" shows its check mark.
mark_pixels() {
  local l t r b
  xdotool key Menu
  wait_until 3 menu_open || return 1
  read -r l t r b < <(probe rect 'class:#32768')
  import -window root -crop 16x$(((b - t - 6) / 3))+$l+$((t + 3)) "$E2E_WORK/mark.png" 2>/dev/null
  xdotool key Escape
  wait_until 3 menu_closed
  convert "$E2E_WORK/mark.png" -colorspace gray -threshold 50% txt:- | grep -c '#000000'
}
marked() { [[ $(mark_pixels) -gt 0 ]]; }
unmarked() { [[ $(mark_pixels) -eq 0 ]]; }

# The visible dialogs, as `probe list` has them, each after "box" when it
# is one of the program's message boxes (its process has the program's main
# window) and "other" when not: Wine shows winedbg's "Program Error", of
# the same class, for any of its processes that crashes (the probe, a
# helper, a service of Wine's own).
dialogs() {
  probe list | awk -F'\t' '
    { line[NR] = $0; pid[NR] = $NF }
    $2 == "PirkameroTForm1" { ours[$NF] = 1 }
    END {
      for (n = 1; n <= NR; n++) {
        split(line[n], f, "\t")
        if (f[2] == "#32770" && f[4] == "visible=1") print (pid[n] in ours ? "box" : "other") "\t" line[n]
      }
    }'
}
error_boxes() { dialogs | sed -n 's/^box\t//p'; }
# Class and answer (1) of every window of the program, and those of the
# common controls' classes among them: the slider and its tips, and the
# buttons and texts of version 6, which the manifest binds to the library.
# `probe classes` asks for no controls; the probe's commands on a control
# ask a window that has none to build them, so they cannot see a release.
program_classes() { probe classes class:PirkameroTForm1; }
common_controls_loaded() { grep -q -i 'comctl32\.dll' "/proc/$PROG_PID/maps"; }
library_windows() {
  program_classes | awk -F'\t' 'tolower($1) ~ /^(msctls_trackbar32|tooltips_class32|button|static)$/'
}

# From a `dialogs` listing on the input: how many of the boxes are the
# program's (box_count), and another process's dialogs' titles, one a line
# (other_titles).
box_count() { grep -c '^box' || true; }
other_titles() { awk -F'\t' '$1 == "other" { print $4 }'; }
other_dialogs() { dialogs | other_titles; }
# The program's open boxes, and the caption and text of the first.
error_box_count() { dialogs | box_count; }
error_box_caption() { error_boxes | cut -f3 | head -n 1; }
error_box_says() {
  local box
  box=$(error_box_handle)
  [[ -n "$box" ]] && probe texts "hwnd:$box" | grep -qxF "$(printf 'Static\t%s' "$1")"
}
one_error_box() { test "$(error_box_count)" -eq 1; }
no_error_box() { test "$(error_box_count)" -eq 0; }
# For sampling the boxes (most_error_boxes_during): each probe takes a
# moment under Wine, so one after another.
ERROR_BOX_POLL=0
# OK on the open box, then that box gone: a failure that goes on may open
# the next one at once, so "no box" is not what to wait for.
error_box_handle() { error_boxes | cut -f1 | head -n 1; }
error_box_gone() { ! probe list | awk -F'\t' -v h="$1" '$1 == h && $4 == "visible=1"' | grep -q .; }
close_error_box() {
  local box
  box=$(error_box_handle)
  [[ -n "$box" ]] || return 1
  probe press "hwnd:$box" OK && wait_until 5 error_box_gone "$box"
}

# A line as the Windows edition writes it under Wine's English settings:
# code page 1252 (ó is 0xF3), a 12-hour clock, CR LF.
LOG_LINE_RE=$'^[0-9]{1,2}:[0-9]{2}:[0-9]{2}( [AP]M)? Szabad mem\xF3ria: [0-9]+ kB \\( *[0-9]+\\.[0-9] MB\\) [0-9]{1,3}%\r$'
malformed_lines() { LC_ALL=C grep -avE "$LOG_LINE_RE" "$1" || true; }
log_line_count() {
  local n
  n=$(LC_ALL=C grep -acE "$LOG_LINE_RE" "$1" 2>/dev/null || true)
  echo "${n:-0}"
}
ends_with_line_end() { test ! -s "$1" || test "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" = '\r\n'; }

# The free share the main window's caption shows, in per cent.
caption_percent() { main_caption | sed -E 's/.*\(([0-9]+)%\).*/\1/'; }
# It is within one of PERCENT.
percent_near() { local p; p=$(caption_percent); ((p >= $1 - 1 && p <= $1 + 1)); }

# Clicks at a point of the main window's client area (x y of the layout).
click_main() {
  local cx cy
  read -r cx cy < <(probe client class:PirkameroTForm1) || return 1
  xdotool mousemove $((cx + $1)) $((cy + $2)) sleep 0.2 click 1
}

# Screen left and top of the main window's client area.
main_client() { probe client class:PirkameroTForm1; }

# The About window and the main window it disables while it shows.
about_visible() { probe list | awk -F'\t' '$2 == "PirkameroTForm2"' | grep -q 'visible=1'; }
about_hidden() { ! about_visible; }
main_enabled() { [[ $(probe enabled class:PirkameroTForm1) == 1 ]]; }
main_disabled() { ! main_enabled; }
# Opens it by the keyboard: Alt+S, then N ("Névjegy") in the Help menu.
open_about_by_keys() {
  click_main 100 50
  sleep 0.3
  xdotool key alt+s
  wait_until 3 menu_open && xdotool key n
  wait_until 5 about_visible
}

run_key() { wine reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Kolbrix 2>/dev/null | tr -d '\r'; }

# Hides the main window with a click on its close button.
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
  echo "  (tray step $1 missed: trying again)" >&2
  close_menu 2>/dev/null
  ICON_XY=""
  if (($1 == 2)) && host_restart_docks_anew; then
    tray_stop
    sleep 1 # Wine docks anew only once it has seen the old host go
    tray_start && wait_until 15 icon_docked
  fi
}
# tray_until STEP CONDITION...: the tray step STEP (a function given the
# attempt's number) until CONDITION holds, each miss tried again with
# tray_retry.
tray_until() {
  local step=$1 attempt
  shift
  for attempt in 1 2 3 4; do
    "$@" && return 0
    "$step" "$attempt"
    wait_until 5 "$@" && return 0
    tray_retry "$attempt"
  done
  return 1
}
# Shows the main window from the tray: a double-click on the icon, or
# "Ablakban" from its menu, each tried again.
show_gesture() { if (($1 % 2)); then icon_double_click; else tray_menu 1; fi; }
show_window() { tray_until show_gesture main_visible; }
# "Ablakban" from the tray menu until the window shows, tried again.
choose_ablakban() { tray_menu 1; }
show_window_by_menu() { tray_until choose_ablakban main_visible; }

# set_logging STATE: "Naplózás" from the tray menu until the (hidden) check
# box shows STATE (1 on, 0 off).
logging_state() { probe check class:PirkameroTForm1 Naplózás; }
logging_is() { test "$(logging_state)" = "$1"; }
choose_naplozas() { tray_menu 0; }
set_logging() { tray_until choose_naplozas logging_is "$1"; }
