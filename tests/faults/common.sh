# Helpers shared by the fault scenarios of both editions. Source after the
# edition's driver (tests/e2e/linux_driver.sh or windows_driver.sh), which
# gives check, program_running, error_box_count and ERROR_BOX_POLL.
# helper: what the fault scenarios of both editions share

# Samples the number of open error boxes for SECONDS (whole seconds), every
# ERROR_BOX_POLL seconds (0: one count after another, when each takes a
# moment), and prints the largest count seen.
most_error_boxes_during() {
  local seconds=$1 most=0 n deadline
  deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    n=$(error_box_count)
    ((n > most)) && most=$n
    [[ $ERROR_BOX_POLL == 0 ]] || sleep "$ERROR_BOX_POLL"
  done
  echo "$most"
}

# Resident set size (kB) of a process.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# A field of a process's status in kB (RssAnon, RssFile, RssShmem).
status_kb() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }
# The descriptors a process keeps open: the fewest of five counts a
# twentieth of a second apart, across one 200 ms tick. Each tick opens
# mem.log for its line and closes it again (one count in a hundred or so
# catches it open); a descriptor that leaks is in every count.
fd_count() {
  local i n low=
  for i in 1 2 3 4 5; do
    n=$(ls "/proc/$1/fd" 2>/dev/null | wc -l)
    if [[ -z $low ]] || ((n < low)); then low=$n; fi
    ((i < 5)) && sleep 0.05
  done
  echo "$low"
}

# The soak runs' sampler: every 10 s for SECONDS, one line in OUT with the
# seconds since it began and what the command after OUT prints (the
# figures to watch); stops early when the program has ended. Beside it a
# watcher keeps in OUT.stalled the milliseconds the whole machine stood
# still: a loaded host can hold every process for seconds, and in that time
# no timer of the program can fire either. The watcher sleeps half a
# second at a time and counts each wake-up more than 100 ms late.
soak_samples() {
  local seconds=$1 out=$2 start watcher
  shift 2
  : >"$out"
  echo 0 >"$out.stalled"
  (
    stalled=0
    last=${EPOCHREALTIME/./}
    while :; do
      sleep 0.5
      now=${EPOCHREALTIME/./}
      late=$(((now - last) / 1000 - 500))
      if ((late > 100)); then
        stalled=$((stalled + late))
        echo "$stalled" >"$out.stalled"
      fi
      last=$now
    done
  ) &
  watcher=$!
  start=$SECONDS
  while ((SECONDS - start < seconds)); do
    sleep 10
    program_running || break
    echo "$((SECONDS - start)) $("$@")" >>"$out"
  done
  kill "$watcher" 2>/dev/null
  wait "$watcher" 2>/dev/null
}
# The milliseconds the machine stood still during soak_samples OUT.
soak_stalled_ms() { cat "$1.stalled" 2>/dev/null || echo 0; }

# soak_ticks_match WHAT COUNT SAMPLES ON_NS OFF_NS: COUNT ticks at 200 ms in
# the span from ON to OFF (date +%s%N). At most 2 % more than the span
# allows, for the timer's granularity; at least 90 % of the time the
# machine ran, as the sampler's watcher saw it: a stalled machine only
# delays ticks, and the ones it missed are not made up.
soak_ticks_match() {
  local what=$1 count=$2 samples=$3 span=$((($5 - $4) / 1000000))
  local stalled expected ran
  stalled=$(soak_stalled_ms "$samples")
  expected=$((span / 200))
  ran=$(((span - stalled) / 200))
  echo "  the machine stood still for $stalled ms of the $span ms"
  check "$what ($count for $expected intervals of 200 ms, $ran while the machine ran)" \
    test $((count * 100)) -le $((expected * 102 + 100)) -a $((count * 10)) -ge $((ran * 9))
}
