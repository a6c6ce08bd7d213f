#!/usr/bin/env bash
# On the real /proc/meminfo the figures agree with `free -k`'s available
# column within one refresh.
# scenario:
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin real_meminfo

start_desktop || exit 1
check "program starts and ticks" start_program
total=$(free -k | awk '/^Mem:/ { print $2 }')
check "Label2 shows free's total" \
  grep -qF "label2: Összes fizikai memória: $total kB" "$PROG_TRACE"
# Take free's figure right after a tick and compare it with that tick's.
agreed=0
for _ in 1 2 3; do
  n=$(tick_count)
  wait_until 5 ticks_beyond "$n"
  available=$(free -k | awk '/^Mem:/ { print $7 }')
  shown=$(last_tick | sed -n 's/.*memória: \([0-9]*\) kB.*/\1/p')
  diff=$((shown > available ? shown - available : available - shown))
  echo "  tick: $shown kB, free: $available kB available, difference $diff kB"
  # Memory moves a little between the two reads; 1 % of the total is far
  # below any mistake of source or unit.
  if ((diff * 100 <= total)); then agreed=$((agreed + 1)); fi
done
check "the shown kB agree with free's available column ($agreed of 3)" test "$agreed" -ge 2
scenario_end
