#!/usr/bin/env bash
# A long run of the Windows edition under Wine: logging on at 200 ms for
# MINUTES (default 30). The edition has no trace, so the lines are measured
# against the elapsed time; resident memory and descriptors of the Wine
# process and the Windows handle count (from wineserver) must stay flat.
# Usage: windows_soak.sh [--build] [MINUTES] (--build: build and set up the
# Wine prefix first, as tests/faults/soak.sh --edition windows does).
# scenario: timeout=330 args=2 runs=last
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [[ "${1:-}" == "--build" ]]; then
  shift
  source "$here/windows_env.sh" || exit 1
fi
minutes=${1:-30}
source "$here/windows_lib.sh"
scenario_begin windows_soak "($minutes min)"

log="$E2E_WORK/mem.log"
start_fast_program "$E2E_WORK"
require "logging on from the tray menu" set_logging 1
require "logging writes mem.log" wait_until 10 lines_beyond "$log" 0
first=$(log_line_count "$log")
on_at=$(date +%s%N)
duration=$((minutes * 60))
samples="$E2E_WORK/samples"
# Resident kB, descriptors, Windows handles, lines so far.
figures() {
  echo "$(rss_kb "$PROG_PID") $(fd_count "$PROG_PID") $(win_handles) $(log_line_count "$log")"
}
soak_samples "$duration" "$samples" figures
off_at=$(date +%s%N)
lines=$(($(log_line_count "$log") - first))
check "the program ran all the while" program_running
check "no error box" no_error_box
bad=$(malformed_lines "$log" | head -n 3 | cat -v)
check "every line is whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
# One line per tick at 200 ms: the timer fires at most on time, and a late
# WM_TIMER stands for all the ticks it missed.
soak_ticks_match "one line per tick, lines" "$lines" "$samples" "$on_at" "$off_at"
echo "  samples (s, resident kB, descriptors, Windows handles, lines):"
sed 's/^/    /' "$samples"
settle=$((duration / 2 < 60 ? duration / 2 : 60))
read -r base_rss base_fd base_h < <(awk -v s="$settle" '$1 >= s { print $2, $3, $4; exit }' "$samples")
read -r top_rss top_fd top_h < <(awk -v s="$settle" '$1 >= s {
    if ($2 > r) r = $2; if ($3 > f) f = $3; if ($4 > h) h = $4 } END { print r, f, h }' "$samples")
check "resident memory flat (${base_rss} kB at ${settle} s, at most ${top_rss} kB)" \
  test -n "$base_rss" -a $((top_rss - base_rss)) -le 2048
check "descriptors flat ($base_fd at ${settle} s, at most $top_fd)" test -n "$base_fd" -a "$top_fd" -le "$base_fd"
check "Windows handles flat ($base_h at ${settle} s, at most $top_h)" test -n "$base_h" -a "$top_h" -le "$base_h"
scenario_end
