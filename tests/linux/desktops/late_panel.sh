#!/usr/bin/env bash
# A panel that comes after the program, and one that restarts: the program
# waits for it instead of showing its window, the icon registers once the
# watcher with its host is there, and again after the watcher restarts; a
# panel gone for longer than the wait brings the window up;
# beside an XEmbed tray it moves between the two as the panel goes and
# comes back.
# Re-runs itself inside dbus-run-session.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
sni_private_bus "$0" "$@"
scenario_on_exit sni_cleanup
scenario_begin late_panel

start_desktop --no-tray || exit 1
meminfo="$E2E_WORK/meminfo"
fake_meminfo "$meminfo" 2097152 1048576 # 1024 of 2048 MB
signals_start
started=$SECONDS
check "program starts with no panel" start_program --meminfo "$meminfo"
sleep 2
# The tip's text changes while no panel shows the item: nobody is told.
fake_meminfo "$meminfo" 2097152 5120 # 5 MB: red
sleep 3
check "no change signalled with no panel ($(signals_seen NewToolTip) tips, $(signals_seen NewIcon) icons)" \
  test "$(signals_seen NewToolTip)$(signals_seen NewIcon)" = 00
watcher_start || exit 1
check "the panel 5 s later: the icon registers" wait_until 10 item_registered
check "it is given the red icon" wait_until 5 pixmaps_are ff0000
fake_meminfo "$meminfo" 2097152 1048576
check "a change with the panel there is signalled" wait_until 5 \
  bash -c "grep -q 'member=NewToolTip\$' '$SIGNALS_LOG'"
# Past the 10 s the program waits for a panel at start.
while ((SECONDS - started < 12)); do sleep 0.5; done
check "and no window was shown" no_window_shown

before=$(registrations)
watcher_stop
sleep 3
watcher_start || exit 1
check "the watcher restarted: the icon registers again" \
  wait_until 10 registrations_beyond "$before"
check "and is listed" wait_until 5 item_registered
# Past the 10 s the program waits for a panel that has gone.
sleep 9
check "a panel restart of a few seconds shows no window" no_window_shown

# Gone for longer: the window shows once the 10 s are up, and stays shown
# when the panel is back; its close button then hides it as ever.
watcher_stop
gone=$SECONDS
sleep 8
check "the panel gone 8 s: no window yet" no_window_shown
check "after 10 s the window shows" wait_until 6 window_shown
check "not before ($((SECONDS - gone)) s after the panel went)" test $((SECONDS - gone)) -ge 10
watcher_start || exit 1
check "the panel back: the icon registers" wait_until 10 item_registered
check "the window stays shown" window_shown
win=$(xdotool search --onlyvisible --name 'szabad$' | head -n 1)
sleep 0.5
click_close_button "$win"
check "its close button hides it" wait_until 5 no_window_shown

# Beside an XEmbed tray: the icon is on the panel while its watcher runs,
# in the XEmbed tray while it is gone, never in both.
tray_start || exit 1
sleep 3
check "with both, only the panel has the icon" no_icon_docked
watcher_stop
check "the panel gone: the icon docks in the XEmbed tray" wait_until 10 icon_docked
watcher_start || exit 1
check "the panel back: the icon registers" wait_until 10 item_registered
check "and leaves the XEmbed tray" wait_until 10 no_icon_docked
check "one item, not two" test "$(sni items | wc -l)" -eq 1
scenario_end
