#!/usr/bin/env bash
# The icon on a StatusNotifierItem panel: a watcher with a host on a private
# session bus (sni_host.py), the program on a virtual display with a fake
# /proc/meminfo, everything read and clicked from outside over D-Bus.
# Re-runs itself inside dbus-run-session.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
sni_private_bus "$0" "$@"
scenario_on_exit sni_cleanup
scenario_begin session_bus

start_desktop --no-tray || exit 1
meminfo="$E2E_WORK/meminfo"
fake_meminfo "$meminfo" 2097152 524288 # 512 of 2048 MB: yellow
watcher_start || exit 1
check "program starts" start_program --meminfo "$meminfo"
check "the icon registers" wait_until 10 item_registered
check "once: Qt's own tray icon stays out" test "$(sni items | wc -l)" -eq 1
check "no window at start" no_window_shown

caption=$(last_tick | sed -n 's/.* caption=\[\(.*\)\].*/\1/p')
check "the tooltip's title is the caption ($caption)" \
  wait_until 5 tooltip_title_is "$caption"
check "IconPixmap: every size, yellow at 25 %" wait_until 5 pixmaps_are ffff00

# Only when shown: the host's click is what shows the window.
sni activate
check "Activate shows the window" wait_until 5 window_shown
check "with the caption as its name" test "$(shown_window_name)" = "$caption"
sni activate
sni activate
check "Activate twice more: still one window, shown" \
  test "$(xdotool search --onlyvisible --name 'szabad$' | wc -l)" -eq 1

check "the menu lists its three items" wait_until 5 layout_is \
  "1 _Naplózás checkmark 0|2 _Ablakban - -1|3 _Kilép - -1"

# CheckBox1 ticked in the window with real keys (the first showing gives
# TrackBar1 the focus; three Tabs reach CheckBox1): the menu's mark follows.
win=$(xdotool search --onlyvisible --name 'szabad$' | head -n 1)
sleep 0.4
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 0.2
xdotool key Tab Tab Tab space
check "CheckBox1 ticked in the window: the menu's mark follows" wait_until 5 layout_is \
  "1 _Naplózás checkmark 1|2 _Ablakban - -1|3 _Kilép - -1"
sni event 1
check "Naplózás through the menu: the mark goes" wait_until 5 layout_is \
  "1 _Naplózás checkmark 0|2 _Ablakban - -1|3 _Kilép - -1"

sleep 1.5
rm -f "$E2E_WORK/mem.log"
sni event 1
check "clicked again: its mark follows" wait_until 5 layout_is \
  "1 _Naplózás checkmark 1|2 _Ablakban - -1|3 _Kilép - -1"
check "and mem.log gets lines" wait_until 6 test -s "$E2E_WORK/mem.log"
check "well-formed ones" \
  bash -c "! grep -avE '^[0-9]{1,2}:[0-9]{2}:[0-9]{2} Szabad memória: 524288 kB \(512\.0 MB\) 25%$' '$E2E_WORK/mem.log'"
sni event 1
check "and off again" wait_until 5 layout_is \
  "1 _Naplózás checkmark 0|2 _Ablakban - -1|3 _Kilép - -1"

# The level changes while running: the icon follows.
fake_meminfo "$meminfo" 2097152 5120 # 5 MB: red
check "IconPixmap: every size, red at 5 MB" wait_until 5 pixmaps_are ff0000

sni event 3
await_exit 5
check "Kilép through the menu ends the program with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and the item goes from the watcher" wait_until 5 grep -q '^gone ' "$WATCHER_LOG"
scenario_end
