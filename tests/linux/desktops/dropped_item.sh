#!/usr/bin/env bash
# A watcher that takes the item and drops it again, as GNOME Shell's
# AppIndicator extension does when its view of an item fails at the shell's
# start: the program registers again, each time after a longer wait, until
# the item stays. Once with the signal that tells of the drop, once without
# (found by reading the watcher's list). No window shows meanwhile.
# Re-runs itself inside dbus-run-session.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
sni_private_bus "$0" "$@"
scenario_on_exit sni_cleanup
scenario_begin dropped_item

start_desktop --no-tray || exit 1
meminfo="$E2E_WORK/meminfo"
fake_meminfo "$meminfo" 2097152 524288 # 512 of 2048 MB: yellow
dropped() { grep -c '^dropped ' "$WATCHER_LOG" || true; }
# The seconds between the registrations from the Nth on, as "a b ...".
gaps_from() {
  grep '^registered ' "$WATCHER_LOG" | tail -n +"$1" |
    awk '{ sub("t=", "", $NF) } NR > 1 { printf "%.1f ", $NF - t } { t = $NF }'
}
# Each wait before registering again is longer than the one before.
waits_grow() {
  local gaps
  gaps=($(gaps_from "$1"))
  awk -v a="${gaps[0]:-0}" -v b="${gaps[1]:-0}" 'BEGIN { exit !(a > 0 && b >= a + 0.5) }'
}

# Dropped twice, each time with the signal.
watcher_start 2 || exit 1
check "program starts" start_program --meminfo "$meminfo"
check "dropped twice, it registers a third time" wait_until 10 registrations_beyond 2
check "and stays listed" wait_until 5 item_registered
sleep 4
check "no more registrations (3)" test "$(registrations)" -eq 3
check "the watcher dropped it twice ($(dropped))" test "$(dropped)" -eq 2
check "each time after a longer wait ($(gaps_from 1)s)" waits_grow 1
check "the icon is yellow" wait_until 5 pixmaps_are ffff00
sni activate
check "Activate shows the window" wait_until 5 window_shown
win=$(xdotool search --onlyvisible --name 'szabad$' | head -n 1)
sleep 0.5
click_close_button "$win"
check "the close button hides it" wait_until 5 no_window_shown

# A new watcher that drops the item without a word, twice.
watcher_stop
before=$(registrations)
watcher_start 2 silent || exit 1
check "dropped silently twice, it registers a third time" \
  wait_until 20 registrations_beyond $((before + 2))
check "and stays listed" wait_until 5 item_registered
sleep 5
check "no more registrations ($((before + 3)))" test "$(registrations)" -eq $((before + 3))
check "each time after a longer wait ($(gaps_from $((before + 1)))s)" waits_grow $((before + 1))
check "no window showed meanwhile" no_window_shown
# Qt's own tray icon would register from a connection of its own.
senders=$(sed -n 's/^registered .* sender=\([^ ]*\).*/\1/p' "$WATCHER_LOG" | sort -u | paste -sd ' ')
check "only the program's item registered, never Qt's own icon ($senders)" \
  test "$(wc -w <<<"$senders")" -eq 1
scenario_end
