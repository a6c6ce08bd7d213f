#!/usr/bin/env bash
# The check boxes' hints, timed from outside: the hint window maps once the
# pointer has rested about 500 ms on the box and unmaps about 2500 ms later;
# CheckBox2's hint says what happens on Linux.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin hints
start_desktop || exit 1

check "program starts and ticks" start_program
check "the icon docks in the tray" wait_until 10 icon_docked
check "a double-click shows the main window" show_window
client_origin

# A mapped tooltip window of the program: the hint.
hint_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && echo "$w"
  done
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Every window mapped or unmapped on the screen, with the time it was seen.
maps="$E2E_WORK/maps"
mkfifo "$E2E_WORK/events"
stdbuf -oL xev -root -event substructure >"$E2E_WORK/events" 2>/dev/null &
watcher=$!
while IFS= read -r line; do
  case $line in
    *"MapNotify event"*"synthetic NO"* | *"UnmapNotify event"*"synthetic NO"*)
      echo "$(now_ms) ${line%% event*}" ;;
  esac
done <"$E2E_WORK/events" >"$maps" &
stamper=$!
sleep 0.5

# Rests the pointer at client point X Y; prints the milliseconds until a
# window maps and how long until it unmaps again ("- -" when none maps).
time_hint() {
  local t0 shown gone
  # Away from the boxes long enough for Qt to forget the last hint.
  xdotool mousemove $((cx + 100)) $((cy + 50))
  sleep 2.5
  xdotool mousemove $((cx + $1)) $((cy + $2))
  t0=$(now_ms)
  sleep 4
  read -r shown gone < <(awk -v t0="$t0" '$1 >= t0 && $2 == "MapNotify" && !s { s = $1; next }
    s && $2 == "UnmapNotify" { print s, $1; exit } END { if (!s) print "- -" }' "$maps")
  if [[ $shown == - ]]; then echo "- -"; else echo "$((shown - t0)) $((gone - shown))"; fi
}
in_range() { [[ $1 != - ]] && (($1 >= $2 && $1 <= $3)); }

# Qt's own timings, 700 ms and ten seconds for a short text, fall outside.
while IFS='|' read -r name x y text; do
  read -r after lasts < <(time_hint "$x" "$y")
  check "$name: the hint maps after about 500 ms ($after ms)" in_range "$after" 400 680
  check "$name: and unmaps about 2500 ms later ($lasts ms)" in_range "$lasts" 2300 2900
  check "$name: it reads '$text'" grep -qxF "pirkamero: hint: $text" "$PROG_TRACE"
done <<'TABLE'
CheckBox1|256|136|Egy fájlba menti az értékeket
CheckBox2|240|176|A program elindul a bejelentkezéssel együtt
TABLE
check "no hint names Windows" bash -c "! grep -q 'hint: .*Windows' '$PROG_TRACE'"

# Leaving the box takes the hint away well before its time is up.
xdotool mousemove $((cx + 100)) $((cy + 50))
sleep 2.5
xdotool mousemove $((cx + 256)) $((cy + 136))
hint_up() { test -n "$(hint_window)"; }
wait_until 3 hint_up
xdotool mousemove $((cx + 100)) $((cy + 50))
left=$(now_ms)
sleep 2
unmapped=$(awk -v t0="$left" '$1 >= t0 && $2 == "UnmapNotify" { print $1 - t0; exit }' "$maps")
check "leaving the box hides the hint (after ${unmapped:-no} ms)" test "${unmapped:-9999}" -le 1000
time_button=$(time_hint 144 136)
check "Button1 shows no hint ($time_button)" test "$time_button" = "- -"
kill "$watcher" 2>/dev/null
wait "$watcher" "$stamper" 2>/dev/null
scenario_end
