#!/usr/bin/env bash
# End to end: what a screen reader reads through oleacc. The program runs
# with a fake /proc/meminfo (as in e2e_levels.sh) at a yellow and then a red
# level; at each the main window's client object is read: the three gauges
# as progress bars named for their labels with their percentages, the
# warning only at red, the sliders named by their labels (the interval's
# with its value in ms), the check boxes by their texts. The value events: none while the figures stand still, one
# for the gauge whose percentage changed. Then the About window's texts,
# and the main window's contents after they were released and built again.
# scenario:
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"
scenario_begin e2e_screen_reader
start_desktop || exit 1

fake="$E2E_WORK/meminfo"
set_free_share 25 "$fake"
start_program_in_namespace "$E2E_WORK" "$fake" || { echo "FAIL - the program did not start"; exit 1; }
check "'Ablakban' shows the window" show_window_from_menu || exit 1

percent_is() { [[ $(caption_percent) == "$1" ]]; }
# The client object's children, one a line: ROLE|NAME|VALUE.
children() { probe acc "$1" | sed -n 's/^  //p'; }
has() { grep -qxF -- "$2" "$1"; }
lacks() { ! has "$@"; }
value_of() { awk -F'|' -v role="$2" -v name="$3" '$1 == role && $2 == name { print $3 }' "$1"; }
warning='static text|Figyelem! Nagyon alacsony érték!|-'

# level, free share, whether the warning shows
yellow=""
while read -r level share warned; do
  set_free_share "$share" "$fake"
  wait_until 10 percent_is "$share"
  sleep 1.2  # a tick after the caption's
  children class:PirkameroTForm1 >"$E2E_WORK/$level.txt"
  cp "$E2E_WORK/$level.txt" "${E2E_ARTIFACTS:-$E2E_WORK}/screen-reader-$level.txt" 2>/dev/null
  now=$(caption_percent)
  gauge1=$(value_of "$E2E_WORK/$level.txt" 'progress bar' 'Felhasználható fizikai memória:')
  check "$level: Gauge1 is a progress bar named for Label1 at the caption's $now% ('$gauge1')" \
    test "$gauge1" == "$now%"
  check "$level: Label1 is read with its figures" \
    grep -qE '^static text\|Felhasználható fizikai memória: [0-9]+ kB \([0-9.]+ MB\)\|-$' "$E2E_WORK/$level.txt"
  minimum=$(value_of "$E2E_WORK/$level.txt" 'progress bar' Minimum)
  maximum=$(value_of "$E2E_WORK/$level.txt" 'progress bar' Maximum)
  if [[ $level == yellow ]]; then
    yellow=$now
    check "$level: Minimum and Maximum at the only level so far ($minimum, $maximum)" \
      test "$minimum|$maximum" == "$now%|$now%"
  else
    check "$level: Minimum at the red $now%, Maximum at the yellow $yellow% ($minimum, $maximum)" \
      test "$minimum|$maximum" == "$now%|$yellow%"
  fi
  if ((warned)); then
    check "$level: the warning is read" has "$E2E_WORK/$level.txt" "$warning"
  else
    check "$level: no warning" lacks "$E2E_WORK/$level.txt" "$warning"
  fi
done <<'TABLE'
yellow 25 0
red 5 1
TABLE

# The controls: the sliders answer as sliders named by their labels,
# TrackBar1 with its interval as its value; the others are Wine's client
# objects, named by their window texts.
while IFS= read -r line; do
  check "the control '$line'" has "$E2E_WORK/red.txt" "$line"
done <<'TABLE'
slider|Frissítés: 1000 ms|1000 ms
slider|Átlátszóság|-
client|Nulláz|-
client|Naplózás|-
client|Automatikus indítás|-
TABLE
# TrackBar1's name and value follow its label: one step right from 1000 ms.
probe key class:PirkameroTForm1 144 160 39
label4_moved() { children class:PirkameroTForm1 >"$E2E_WORK/moved.txt" && lacks "$E2E_WORK/moved.txt" 'static text|Frissítés: 1000 ms|-'; }
wait_until 5 label4_moved
label4=$(awk -F'|' '$1 == "static text" && $2 ~ /^Frissítés: / { print $2 }' "$E2E_WORK/moved.txt")
check "one step right: Label4 reads '$label4'" test "$label4" != "" -a "$label4" != 'Frissítés: 1000 ms'
check "and TrackBar1 is named '$label4', valued '${label4#Frissítés: }'" \
  has "$E2E_WORK/moved.txt" "slider|$label4|${label4#Frissítés: }"

# Value events: none while the figures stand still, Gauge1's (child 3)
# once its percentage changes.
still=$(probe valueevents class:PirkameroTForm1 2500 | grep -vcx hooked || true)
check "no value event while the percentages stand still ($still)" test "$still" -eq 0
# The share moves once the probe listens: its lines read unbuffered, as
# the program writes them.
wine "$WINPROBE_EXE" valueevents class:PirkameroTForm1 4000 </dev/null 2>/dev/null >"$E2E_WORK/events.raw" &
listener=$!
hooked() { grep -q '^hooked' "$E2E_WORK/events.raw"; }
wait_until 10 hooked
set_free_share 15 "$fake"
wait "$listener"
tr -d '\r' <"$E2E_WORK/events.raw" | grep -vx hooked >"$E2E_WORK/events.txt"
check "Gauge1's value event when it moves to 15% ($(tr '\n' ' ' <"$E2E_WORK/events.txt"))" \
  grep -qx -- '-4 3' "$E2E_WORK/events.txt"

# The About window: Alt+S, N.
read -r cx cy < <(main_client)
xdotool mousemove $((cx + 100)) $((cy + 50)) click 1
sleep 0.3
xdotool key alt+s
wait_until 3 menu_open && xdotool key n
check "Alt+S, N opens the About window" wait_until 5 about_visible
children class:PirkameroTForm2 >"$E2E_WORK/about.txt"
cp "$E2E_WORK/about.txt" "${E2E_ARTIFACTS:-$E2E_WORK}/screen-reader-about.txt" 2>/dev/null
expected=$'static text|Lombvigyázó program|-\nstatic text|2.1|-\nstatic text|Írta:|-\nstatic text|Pirkamérő fejlesztői|-\nstatic text|Készült: 2006. február - március|-\nclient|OK|-'
check "the About window's texts, top to bottom, then its button" test "$(cat "$E2E_WORK/about.txt")" == "$expected"
xdotool key Return
wait_until 3 about_hidden

# Hidden, the window's contents are released: nothing is left to read. Shown
# again, the controls built anew are read as before, TrackBar1 still named
# and valued by Label4, and the gauges and texts are back.
controls() { grep -E '^(slider|client)\|' "$1"; }
lacks_children() { ! grep -q '^  ' "$1"; }
xdotool windowactivate --sync "$(main_window_id)" key alt+F4
check "Alt+F4 hides the main window" wait_until 5 main_hidden
# The window's own object still answers, with no children.
probe acc class:PirkameroTForm1 >"$E2E_WORK/hidden.txt"
check "hidden: the window's object answers ($(head -n 1 "$E2E_WORK/hidden.txt"))" test -s "$E2E_WORK/hidden.txt"
check "with no painted parts or controls ($(grep -c '^  ' "$E2E_WORK/hidden.txt"))" \
  lacks_children "$E2E_WORK/hidden.txt"
check "shown again" show_window_from_menu
children class:PirkameroTForm1 >"$E2E_WORK/again.txt"
cp "$E2E_WORK/again.txt" "${E2E_ARTIFACTS:-$E2E_WORK}/screen-reader-again.txt" 2>/dev/null
check "shown again: the controls are read as before" \
  test "$(controls "$E2E_WORK/again.txt")" == "$(controls "$E2E_WORK/moved.txt")"
check "and TrackBar1 is still named '$label4'" has "$E2E_WORK/again.txt" "slider|$label4|${label4#Frissítés: }"
check "and the three gauges are read" test "$(grep -c '^progress bar|' "$E2E_WORK/again.txt")" -eq 3
check "and Label1 with its figures" \
  grep -qE '^static text\|Felhasználható fizikai memória: [0-9]+ kB \([0-9.]+ MB\)\|-$' "$E2E_WORK/again.txt"

scenario_end
