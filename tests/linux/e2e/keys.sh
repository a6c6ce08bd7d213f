#!/usr/bin/env bash
# The keyboard for real, through the window manager (xdotool with no target
# window): the sliders' keys, Space on both check boxes, Alt+S then N for
# the About window (a tool window without an icon) and Alt+S then S for the
# help message, centred on the screen rather than over the main window.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin keys
start_desktop || exit 1

check "program starts and ticks" start_program
check "the icon docks in the tray" wait_until 10 icon_docked
check "a double-click shows the main window" show_window
# Away from the centre, where the help message must not follow it.
xdotool windowmove "$WIN" 20 40
sleep 0.5


# The first activation gives the focus to TrackBar1 (5: 1000 ms). Each
# key, the slider's position after it and what that shows.
while read -r key position ms; do
  xdotool key "$key"
  check "TrackBar1: $key gives position $position, $ms ms" wait_until 3 label4_is "$ms"
done <<'TABLE'
End 15 3000
Prior 13 2600
Left 12 2400
Up 11 2200
Home 1 200
Next 3 600
Right 4 800
Down 5 1000
TABLE

xdotool key Tab Tab  # Button1, then TrackBar2 (10: opaque)
while read -r key position byte; do
  xdotool key "$key"
  check "TrackBar2: $key gives position $position, alpha $byte" wait_until 3 alpha_is "$byte"
done <<'TABLE'
Prior 8 205
Left 7 180
Home 0 5
Next 2 55
Down 3 80
End 10 255
TABLE

# Space on each check box: CheckBox1 switches logging, CheckBox2 autostart.
entry="$E2E_WORK/config/autostart/Kolbrix.desktop"
logged_lines() { grep -c . "$E2E_WORK/mem.log" 2>/dev/null || echo 0; }
xdotool key Tab
xdotool key space
logging_started() { (($(logged_lines) >= 1)); }
check "Space on CheckBox1 switches logging on" wait_until 5 logging_started
xdotool key space
sleep 1.5
before=$(logged_lines)
sleep 2
check "and Space again off ($before lines, still $(logged_lines))" test "$(logged_lines)" -eq "$before"
xdotool key Tab space
check "Space on CheckBox2 registers the autostart entry" wait_until 5 test -f "$entry"
xdotool key space
check "and Space again removes it" wait_until 5 test ! -e "$entry"

# Alt+S, N: the About window, a tool window that shows no icon.
about() { xdotool search --onlyvisible --name '^Névjegy$' 2>/dev/null | head -n 1; }
about_shown() { test -n "$(about)"; }
check "Alt+S opens the menu bar's menu" menu_bar_choose n
check "Alt+S, N opens the About window" wait_until 5 about_shown
form2=$(about)
check "a utility (tool) window" bash -c "xprop -id $form2 _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY"
# openbox puts its own default picture on a window that brings no icon;
# a window known to bring none (xmessage) shows what that looks like.
icon_sum() { xprop -id "$1" -notype _NET_WM_ICON 2>/dev/null | md5sum | cut -c1-12; }
xmessage -name noicon -geometry +0+0 plain >/dev/null 2>&1 &
plain=$!
wait_until 5 xdotool search --onlyvisible --class xmessage
plain_sum=$(icon_sum "$(xdotool search --onlyvisible --class xmessage | head -n 1)")
check "without an icon of its own (the window manager's default, as on xmessage: $plain_sum)" \
  test "$(icon_sum "$form2")" = "$plain_sum"
kill "$plain" 2>/dev/null
wait "$plain" 2>/dev/null
xdotool windowactivate --sync "$form2" 2>/dev/null
xdotool key Return
about_gone() { test -z "$(about)"; }
check "Enter closes it" wait_until 5 about_gone
sleep 0.5

# Alt+S, S: the help message, centred on the screen (1024 x 768).
help() { xdotool search --onlyvisible --name '^Information$' 2>/dev/null | head -n 1; }
help_shown() { test -n "$(help)"; }
xdotool windowactivate --sync "$WIN" 2>/dev/null
check "Alt+S opens the menu bar's menu" menu_bar_choose s
check "Alt+S, S opens the help message" wait_until 5 help_shown
sleep 0.8
read -r hx hy hw hh < <(window_rect "$(help)")
read -r mx my mw mh < <(window_rect "$WIN")
centred() { (($1 >= -12 && $1 <= 12)); }
check "centred on the screen (centre off by $((hx + hw / 2 - 512)), $((hy + hh / 2 - 384)))" \
  bash -c "(( $((hx + hw / 2 - 512)) ** 2 <= 144 && $((hy + hh / 2 - 384)) ** 2 <= 400 ))"
check "not over the main window (at $hx,$hy; main window at $mx,$my)" \
  test $((hx + hw / 2)) -gt $((mx + mw))
xdotool key Return
help_gone() { test -z "$(help)"; }
check "Enter closes it" wait_until 5 help_gone
scenario_end
