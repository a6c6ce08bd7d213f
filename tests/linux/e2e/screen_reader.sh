#!/usr/bin/env bash
# What a screen reader reads of the windows, through AT-SPI (the bus Orca
# uses), on a session bus of its own, at a yellow and then a red level: the
# gauges as progress bars named for their labels with their percentages, the
# sliders named by their labels (the interval's value in ms), the warning in
# the tree only while it shows, value changes only when a figure changes,
# a slider set through AT-SPI, and the About window's texts.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/linux_driver.sh"
if [[ -z "${PIRKAMERO_PRIVATE_BUS:-}" ]]; then
  PIRKAMERO_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@" \
    2> >(grep -v 'Failed to set fd limit' >&2)
fi
scenario_begin screen_reader
LAUNCHER_PID=""
reader_cleanup() {
  [[ -n "$LAUNCHER_PID" ]] && kill "$LAUNCHER_PID" 2>/dev/null
}
start_desktop || exit 1
scenario_on_exit reader_cleanup
# The accessibility bus, as a desktop session starts it; Qt then speaks
# AT-SPI as it does when a screen reader runs.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_WORK/launcher.log" 2>&1 &
LAUNCHER_PID=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi() { /usr/bin/python3 "$here/atspi.py" "$1" pirkamero "${@:2}"; }

meminfo="$E2E_WORK/meminfo"
fake_meminfo "$meminfo" 2097152 524288 # 512 of 2048 MB: 25 %, yellow
check "program starts and ticks" start_program --meminfo "$meminfo"
check "the icon docks" wait_until 10 icon_docked
check "the window shows" show_window
tree_has() { grep -qxF "$1" <<<"$tree"; }
read_tree() { tree=$(atspi tree | sed 's/^ *//'); }
check "the tree reads" read_tree
echo "$tree" | sed 's/^/    /'
check "Gauge1: a progress bar named for the free memory, at 25 of 0-100" \
  tree_has "progress bar|Felhasználható fizikai memória:|25|0|100"
check "Gauge2: Minimum, 25" tree_has "progress bar|Minimum|25|0|100"
check "Gauge3: Maximum, 25" tree_has "progress bar|Maximum|25|0|100"
check "TrackBar1: named by its label, the interval in ms" \
  tree_has "slider|Frissítés: 1000 ms|1000|200|3000"
check "TrackBar2: named by its label, its step" tree_has "slider|Átlátszóság|10|0|10"
check "no warning at yellow" bash -c '! grep -q "Figyelem" <<<"$0"' "$tree"
check "the check boxes by their texts" \
  bash -c 'grep -qxF "check box|Naplózás|||" <<<"$0" && grep -qxF "check box|Automatikus indítás|||" <<<"$0"' "$tree"

# Steady figures raise no value events, however often the window ticks.
atspi events 3 >"$E2E_WORK/steady.txt"
check "no value events while the figures stay ($(wc -l <"$E2E_WORK/steady.txt"))" \
  test ! -s "$E2E_WORK/steady.txt"
# To red: 100 of 2048 MB, 5 %.
atspi events 4 >"$E2E_WORK/red.txt" &
listener=$!
sleep 1
fake_meminfo "$meminfo" 2097152 102400
wait "$listener"
check "a new percentage raises one value event for each gauge it moves ($(paste -sd ' ' "$E2E_WORK/red.txt"))" \
  bash -c 'grep -qxF "progress bar|Felhasználható fizikai memória:|5" "$0" &&
    grep -qxF "progress bar|Minimum|5" "$0" && test "$(wc -l <"$0")" -eq 2' "$E2E_WORK/red.txt"
read_tree
check "at red: Gauge1 5, Minimum 5, Maximum 25" \
  bash -c 'grep -qxF "progress bar|Felhasználható fizikai memória:|5|0|100" <<<"$0" &&
    grep -qxF "progress bar|Minimum|5|0|100" <<<"$0" && grep -qxF "progress bar|Maximum|25|0|100" <<<"$0"' "$tree"
check "at red the warning is in the tree" tree_has "label|Figyelem! Nagyon alacsony érték!|||"

# A value set as a screen reader sets it moves the slider.
atspi set "Frissítés: 1000 ms" 600
check "TrackBar1 set to 600 through AT-SPI: the interval follows" \
  wait_until 5 grep -qF 'label4: Frissítés: 600 ms' "$PROG_TRACE"
read_tree
check "and the slider's name with it" tree_has "slider|Frissítés: 600 ms|600|200|3000"

# The About window's texts, which are only drawn, read as labels.
check "Alt+S opens the menu bar's menu" menu_bar_choose n
about_shown() { test -n "$(xdotool search --onlyvisible --name '^Névjegy$' 2>/dev/null)"; }
check "Alt+S, N opens the About window" wait_until 5 about_shown
sleep 0.5
read_tree
for text in "Lombvigyázó program" "2.1" "Írta:" "Pirkamérő fejlesztői" "Készült: 2006. február - március"; do
  check "the About window reads \"$text\"" tree_has "label|$text|||"
done
check "and its OK button" tree_has "push button|OK|||"
scenario_end
