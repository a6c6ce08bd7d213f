#!/usr/bin/env bash
# A long run of the Linux edition: logging on at 200 ms for MINUTES
# (default 30: 9,000 ticks). Checks that "mem.log" holds exactly one
# well-formed line per tick (the lines equal the ticks the trace shows
# logged, none failed, and the ticks match the elapsed time), and that the
# resident memory and the number of open descriptors stay flat. Run it
# through tests/faults/soak.sh.
# scenario: timeout=300 args=2 runs=last
set -u
here=$(cd "$(dirname "$0")" && pwd)
minutes=${1:-30}
source "$here/linux_lib.sh"
scenario_begin linux_soak "($minutes min)"

log="$E2E_WORK/mem.log"
samples="$E2E_WORK/samples"
start_desktop || exit 1
check "program starts and ticks" launch_program "$E2E_WORK"
check "the icon docks" wait_until 10 icon_docked
check "TrackBar1 to 200 ms" fast_interval_of "$PROG_PID" "$PROG_TRACE"

on_at=$(date +%s%N)
set_logging 1
check "logging writes mem.log" wait_until 5 test -s "$log"
duration=$((minutes * 60))
# Resident kB, open descriptors, lines so far.
figures() { echo "$(rss_kb "$PROG_PID") $(fd_count "$PROG_PID") $(wc -l <"$log")"; }
soak_samples "$duration" "$samples" figures
check "the program ran all the while" program_running
set_logging 0
off_at=$(date +%s%N)
sleep 1

ticks=$(grep -c ' log=' "$PROG_TRACE" || true)
written=$(log_ok_count "$PROG_TRACE")
lines=$(wc -l <"$log")
echo "  $ticks ticks logged in $(((off_at - on_at) / 1000000)) ms, $lines lines in mem.log"
check "no tick failed to log" test "$(log_failed_count "$PROG_TRACE")" -eq 0
check "exactly one line per tick ($lines lines, $written ticks logged)" test "$lines" -eq "$written"
bad=$(malformed_lines "$log" | head -n 3)
check "every line is whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
# The ticks against the clock: the span measured includes the two menu
# choices that switch logging (about 1.4 s each); the timer may fire up to
# 5 % off its interval but keeps its rate over time, and Qt drops the ticks
# a busy machine made it miss.
soak_ticks_match "ticks match the elapsed time" "$ticks" "$samples" "$on_at" "$off_at"

# Flat: after the first minute (or the first half of a short run) the
# resident size grows by no more than 1 MB and the descriptors not at all.
echo "  samples (s, resident kB, descriptors, lines):"
sed 's/^/    /' "$samples"
settle=$((duration / 2 < 60 ? duration / 2 : 60))
read -r base_rss base_fd < <(awk -v s="$settle" '$1 >= s { print $2, $3; exit }' "$samples")
read -r top_rss top_fd low_fd < <(awk -v s="$settle" '$1 >= s {
    if ($2 > r) r = $2; if ($3 > f) f = $3; if (l == "" || $3 < l) l = $3 }
  END { print r, f, l }' "$samples")
check "resident memory flat (from ${base_rss} kB at ${settle} s, at most ${top_rss} kB)" \
  test -n "$base_rss" -a $((top_rss - base_rss)) -le 1024
check "descriptors flat ($low_fd..$top_fd, $base_fd at ${settle} s)" \
  test -n "$base_fd" -a "$top_fd" -eq "$base_fd" -a "$low_fd" -eq "$base_fd"
scenario_end
