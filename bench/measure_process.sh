# Footprint of one running process, read from /proc. Source it from bash.

# Resident set size in kB.
proc_rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

# CPU time in seconds, all threads, from the scheduler's nanosecond
# accounting (utime/stime in /proc/PID/stat only count 10 ms ticks).
proc_cpu_seconds() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { if (NR == 0) exit 1; printf "%.4f\n", ns / 1e9 }'
}

# Open file descriptors of the process.
proc_fd_count() { ls "/proc/$1/fd" 2>/dev/null | wc -l; }
