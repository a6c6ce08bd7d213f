#!/usr/bin/env bash
# A panel that comes after the program, and one that restarts: the program
# waits for it instead of showing its window, the icon registers once the
# watcher with its host is there, and again after the watcher restarts;
# beside an XEmbed tray it moves between the two as the panel goes and
# comes back.
# Re-runs itself inside dbus-run-session.
set -u
if [[ -z "${PIRKAMERO_PRIVATE_BUS:-}" ]]; then
  PIRKAMERO_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@" \
    2> >(grep -v 'Failed to set fd limit' >&2)
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
trap sni_cleanup EXIT
echo "== late_panel"

desktop_start --no-tray || exit 1
started=$SECONDS
check "program starts with no panel" start_program
sleep 5
watcher_start || exit 1
check "the panel 5 s later: the icon registers" wait_until 10 item_registered
# Past the 10 s the program waits for a panel at start.
while ((SECONDS - started < 12)); do sleep 0.5; done
check "and no window was shown" no_window_shown

before=$(registrations)
watcher_stop
watcher_start || exit 1
check "the watcher restarted: the icon registers again" \
  wait_until 10 registrations_beyond "$before"
check "and is listed" wait_until 5 item_registered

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
e2e_finish late_panel
