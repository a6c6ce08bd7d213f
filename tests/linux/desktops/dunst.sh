#!/usr/bin/env bash
# The low-memory notification on dunst, a notification server from Debian,
# on the X11 virtual desktop: the counters go green, red, yellow, then red
# again a minute later, the window hidden. dunst's own record (its rule's
# script, its count of shown ones and its history) holds the warning with
# the caption, the program's name, the launcher, the urgency and the red
# icon the package installs; yellow
# takes it back; dunst's default action shows the window.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../e2e/notify_lib.sh"
notify_private_bus "$0" "$@"
scenario_begin dunst

DUNST_PID=""
dunst_stop() {
  [[ -n "$DUNST_PID" ]] || return 0
  kill "$DUNST_PID" 2>/dev/null || true
  wait "$DUNST_PID" 2>/dev/null || true
  DUNST_PID=""
}
scenario_on_exit dunst_stop

start_desktop || exit 1

# Every notification dunst shows runs the script, which records what dunst
# took from it.
record=$E2E_WORK/dunst-record.txt
cat >"$E2E_WORK/record.sh" <<SH
#!/bin/sh
printf '%s|%s|%s|%s|%s|%s\n' "\$DUNST_APP_NAME" "\$DUNST_SUMMARY" "\$DUNST_BODY" "\$DUNST_URGENCY" \
  "\$DUNST_DESKTOP_ENTRY" "\$DUNST_ICON_PATH" >>"$record"
SH
chmod +x "$E2E_WORK/record.sh"
# The program's icons, installed as a package installs them: dunst finds
# the notification's icon among them by the name it is sent with.
build=$(cd "$(dirname "$PIRKAMERO_BIN")/../.." && pwd)
require "the program's files install" \
  cmake --install "$build" --prefix "$E2E_WORK/inst" --component program >"$E2E_WORK/install.log"
icons=$E2E_WORK/inst/share/icons/hicolor/32x32/apps
cat >"$E2E_WORK/dunstrc" <<INI
[global]
    icon_path = $icons
    monitor = 0
    follow = none
    idle_threshold = 0
    always_run_script = true
[record]
    summary = "*"
    script = $E2E_WORK/record.sh
INI
dunst -config "$E2E_WORK/dunstrc" >"$E2E_WORK/dunst.log" 2>&1 &
DUNST_PID=$!
require "dunst serves the notifications" wait_until 10 test "$(notify owned)" = yes

displayed() { dunstctl count displayed 2>/dev/null; }
displayed_is() { test "$(displayed)" = "$1"; }
records_at_least() { test "$(wc -l <"$record" 2>/dev/null || echo 0)" -ge "$1"; }

meminfo=$E2E_WORK/meminfo
fake_meminfo "$meminfo" 2097152 1048576
check "program starts and ticks" start_program --meminfo "$meminfo"
check "the icon docks in the tray" wait_until 10 icon_docked
sleep 1.5
check "green: dunst shows nothing" displayed_is 0

fake_meminfo "$meminfo" 2097152 5120
check "red: dunst shows one" wait_until 5 displayed_is 1
first=$SECONDS
check "its script ran" wait_until 5 records_at_least 1
check "with the program's name, the warning, the caption, critical, the launcher, the red icon" test "$(head -n 1 "$record")" = \
  "Pirkamérő|Figyelem! Nagyon alacsony érték!| 5.0 MB (0%) szabad|CRITICAL|hu.pirkamero.Pirkamero|$icons/hu.pirkamero.Pirkamero-red.png"

fake_meminfo "$meminfo" 2097152 524288
check "yellow: taken back" wait_until 5 displayed_is 0
history_summary() {
  dunstctl history | /usr/bin/python3 -c '
import json, sys
items = json.load(sys.stdin)["data"][0]
print("|".join(items[0][k]["data"] for k in ("appname", "summary", "body")) if items else "")'
}
check "and in dunst's history as it was" \
  test "$(history_summary)" = "Pirkamérő|Figyelem! Nagyon alacsony érték!| 5.0 MB (0%) szabad"

while ((SECONDS - first < 62)); do sleep 1; done
fake_meminfo "$meminfo" 2097152 9216
check "red a minute later: dunst shows the second" wait_until 5 displayed_is 1
check "its script ran again" wait_until 5 records_at_least 2
check "with that tick's caption" test "$(sed -n 2p "$record")" = \
  "Pirkamérő|Figyelem! Nagyon alacsony érték!| 9.0 MB (0%) szabad|CRITICAL|hu.pirkamero.Pirkamero|$icons/hu.pirkamero.Pirkamero-red.png"
check "no window yet" test -z "$(main_window)"
dunstctl action 0
check "dunst's default action shows the main window" wait_until 10 main_window_shown
stop_program
scenario_end
