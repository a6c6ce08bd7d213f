# Footprint of one running process, read from /proc. Source it from bash.

# Resident set size in kB.
proc_rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

# User + system CPU time in seconds (clock ticks / CLK_TCK).
proc_cpu_seconds() {
  local ticks hz
  hz=$(getconf CLK_TCK)
  # Fields after the command name, which may hold spaces: utime is 14, stime 15.
  ticks=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }')
  [[ -n "$ticks" ]] || return 1
  awk -v t="$ticks" -v hz="$hz" 'BEGIN { printf "%.3f\n", t / hz }'
}

# Open file descriptors of the process.
proc_fd_count() { ls "/proc/$1/fd" 2>/dev/null | wc -l; }
