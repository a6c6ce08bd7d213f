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

# "RSS PSS USS ANON" in kB from the kernel's summary of the process's
# mappings. USS (private memory) is Private_Clean + Private_Dirty: what the
# process adds to the machine; PSS shares each shared page among its users.
# ANON is its anonymous memory (heap and the like), where a leak shows: the
# clean pages of files move between private and shared as other processes
# map them or the kernel reclaims them, and are no measure of growth.
proc_mem_kb() {
  awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Anonymous:/ { a = $2 }
       /^Private_(Clean|Dirty):/ { u += $2 }
       END { if (r == "") exit 1; print r, p, u, a }' "/proc/$1/smaps_rollup" 2>/dev/null
}

# USS alone, in kB.
uss_of() {
  local rss pss uss anon
  read -r rss pss uss anon <<<"$(proc_mem_kb "$1")" || return 1
  echo "$uss"
}

# Private memory (USS) by what is mapped, largest first, "kB name" a line:
# a file's name without its folder, [heap], [stack], or [anon] for
# anonymous memory. Shows what a process's private kilobytes are made of.
proc_private_by_mapping() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "") ? "[anon]" : $6; sub(/.*\//, "", name); next }
    /^Private_(Clean|Dirty):/ { kb[name] += $2 }
    END { for (n in kb) if (kb[n] > 0) printf "%d %s\n", kb[n], n }' "/proc/$1/smaps" 2>/dev/null |
    sort -rn
}
