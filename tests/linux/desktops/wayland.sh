#!/usr/bin/env bash
# The program natively on Wayland: headless sway with swaybar as the panel.
# It registers with swaybar, a click (Activate) shows its window, the
# transparency slider at 0 lets the ground show through, the About window
# opens from the menu bar, and closing hides the window.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/sway_lib.sh"
sway_enter "$0" "$@"
scenario_on_exit sway_cleanup
scenario_begin wayland

sway_start 1 || exit 1
check "program starts on Wayland" start_wayland_program
check "it registers with swaybar" wait_until 10 grep -q 'Registering Status Notifier Item' \
  "$E2E_WORK/sway.log"
check "no window at start" sway_window_gone 'szabad$'
sni activate
check "Activate shows the window" wait_until 5 sway_window_shown 'szabad$'
sleep 1
read -r x y w h < <(sway_window 'szabad$')
shot="$E2E_WORK/shot.png"
grim "$shot"
opaque=$(blue_share "$shot" "$x" "$y" "$w" "$h")
check "opaque at start: no ground shows through ($opaque)" awk "BEGIN { exit !($opaque < 0.05) }"

# The first showing gives TrackBar1 the focus; Tab twice reaches TrackBar2.
wtype -k Tab -k Tab -k Home
sleep 1
grim "$shot"
clear=$(blue_share "$shot" "$x" "$y" "$w" "$h")
check "transparency 0: the ground shows through ($clear)" awk "BEGIN { exit !($clear > 0.6) }"
wtype -k End
sleep 1
grim "$shot"
back=$(blue_share "$shot" "$x" "$y" "$w" "$h")
check "and back to opaque ($back)" awk "BEGIN { exit !($back < 0.05) }"

wtype -M alt -k s -m alt
sleep 0.5
wtype -k n
check "the About window opens from the menu bar" wait_until 5 sway_window_shown '^Névjegy$'
wtype -k Return
check "its OK closes it" wait_until 5 sway_window_gone '^Névjegy$'

swaymsg "[title=\"szabad\$\"] kill" >/dev/null
check "closing hides the window" wait_until 5 sway_window_gone 'szabad$'
check "the program runs on" program_running
sni activate
check "and Activate shows it again" wait_until 5 sway_window_shown 'szabad$'
scenario_end
