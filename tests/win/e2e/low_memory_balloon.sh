#!/usr/bin/env bash
# End to end: the low-memory balloon on the tray icon. With the fake
# /proc/meminfo of a mount namespace of its own, the program goes red with
# its window shown (no balloon: the warning is in view), then, hidden,
# yellow, red (a balloon with the warning and the tick's caption), yellow
# (taken back), red again within the minute (none), and red more than a
# minute after the first (the second). A click on the second shows the
# window.
#
# Wine shows a balloon as a tooltip window of the tray's process, two
# seconds after it was sent. Its text is read by the probe; its title Wine's
# tooltip does not give back (no TTM_GETTITLE), so it is taken from Wine's
# own trace of that window's TTM_SETTITLE. Wine sends no
# NIN_BALLOONUSERCLICK for a click on it: the scenario sees that the click
# reached the balloon, then posts what Windows' shell sends, so the window
# is still shown by the program's own handling of the click
# (tests/README.md).
# scenario: timeout=300
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"
scenario_begin e2e_low_memory_balloon
start_desktop || exit 1

warning='Figyelem! Nagyon alacsony érték!'
fake="$E2E_WORK/meminfo"
trace="$E2E_WORK/wine-trace.log"

# Handle, title, text and rectangle of the balloon shown, tab-separated.
balloon() { probe balloons | head -n 1; }
balloon_field() { balloon | awk -F'\t' -v n="$1" '{ print $n }'; }
balloon_shown() { [[ -n "$(balloon)" ]]; }
no_balloon() { ! balloon_shown; }
# Wine shows a balloon 2 s after it was sent: none after 5 s is none at all.
none_for_a_while() {
  sleep 5
  no_balloon
}
# The level a tick has read while the window is hidden (its caption waits
# for the next showing): the percentage that ends its log line.
logged() { tail -n 1 "$E2E_WORK/mem.log" 2>/dev/null | tr -d '\r' | grep -qE " $1%\$"; }
# The title the balloon window was given, from Wine's trace of it.
traced_title() {
  grep -a "TOOLTIPS_SetTitleT hwnd = ${1^^}, title = " "$trace" | tail -n 1 |
    sed -E 's/.*, title = L"(.*)", icon = .*/\1/'
}
traced_icon() {
  grep -a "TOOLTIPS_SetTitleT hwnd = ${1^^}, title = " "$trace" | tail -n 1 |
    sed -E 's/.*, icon = ([0-9A-Fa-f]+).*/\1/'
}
# Wine's trace writes each letter past ASCII as \XXXX.
traced_form() {
  local text=$1 out="" i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [[ $c == [[:print:]] && $(printf '%d' "'$c") -lt 128 ]]; then
      out+=$c
    else
      out+=$(printf '\\%04x' "'$c")
    fi
  done
  printf '%s' "$out"
}
# The warning as the title, the warning icon, and a caption of 5%.
check_balloon() { # check_balloon WHICH
  local hwnd title text
  hwnd=$(balloon_field 1)
  title=$(balloon_field 2)
  text=$(balloon_field 3)
  check "$1: the text is the tick's caption ('$text')" \
    grep -qE '^ ?[0-9]+\.[0-9] MB \(5%\) szabad$' <<<"$text"
  if [[ $title == - ]]; then
    title=$(traced_title "$hwnd")
    check "$1: the title is the warning (Wine's trace of $hwnd: '$title')" \
      test "$title" == "$(traced_form "$warning")"
  else
    check "$1: the title is the warning ('$title')" test "$title" == "$warning"
  fi
  check "$1: the warning icon (TTI_WARNING; traced $(traced_icon "$hwnd"))" \
    test "$((16#$(traced_icon "$hwnd")))" -eq 2
}

# A wineserver of an earlier run would keep its tray process, and its
# trace would go elsewhere.
timeout 20 wineserver -w
set_free_share 60 "$fake"
WINEDEBUG=-all,+tooltips start_program_in_namespace "$E2E_WORK" "$fake" "$trace" ||
  { echo "FAIL - the program did not start"; exit 1; }
require "the icon docks" wait_until 15 icon_docked
require "logging on from the tray menu" set_logging 1

# Shown: the red warning is in the window.
require "the window is shown from the tray" show_window
set_free_share 5 "$fake"
check "red: the caption shows 5%" wait_until 10 percent_near 5
check "red with the window shown: no balloon" none_for_a_while

# Hidden: a turn to red sends one.
require "the window is hidden" hide_main
set_free_share 25 "$fake"
check "yellow while hidden: a tick reads 25%" wait_until 10 logged 25
set_free_share 5 "$fake"
require "red while hidden: a balloon" wait_until 10 balloon_shown
first=$SECONDS
check_balloon "the first"

set_free_share 25 "$fake"
check "yellow: the balloon is taken back" wait_until 10 no_balloon
set_free_share 5 "$fake"
check "red again: a tick reads 5%" wait_until 10 logged 5
check "red again within the minute: no balloon" none_for_a_while
set_free_share 25 "$fake"
check "yellow: a tick reads 25%" wait_until 10 logged 25
# More than a minute after the first went out (before it was seen).
sleep "$((first + 62 - SECONDS > 0 ? first + 62 - SECONDS : 0))"
set_free_share 5 "$fake"
require "red more than a minute after the first: a second balloon" wait_until 10 balloon_shown
check_balloon "the second"
text=$(balloon_field 3)
hwnd=$(balloon_field 1)

# A click on it shows the window.
IFS=, read -r left top right bottom < <(balloon_field 4)
xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) sleep 0.3 click 1
if wait_until 5 main_visible; then
  pass "a click on the balloon shows the window"
else
  press_reached() { grep -aq "TOOLTIPS_WindowProc hwnd ${hwnd^^}, msg 201," "$trace"; }
  check "the click reached the balloon $hwnd (Wine's trace: WM_LBUTTONDOWN)" press_reached
  echo "note - Wine sent no NIN_BALLOONUSERCLICK: posting what Windows' shell sends"
  probe post class:PirkameroTForm1 1024 1 1029
  check "NIN_BALLOONUSERCLICK shows the window" wait_until 10 main_visible
fi
caption_is() { [[ "$(main_caption)" == "$1" ]]; }
check "the window shows the balloon's figures ('$(main_caption)')" wait_until 5 caption_is "$text"

scenario_end
