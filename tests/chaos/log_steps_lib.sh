# The chaos runs' steps on mem.log and its file system, the same for both
# editions: rotated (renamed with a new file, or copied and truncated),
# removed, made read-only and back, the file system filled and emptied,
# and the spans in which writes are refused. Sourcing only defines them.
# The edition gives:
#   log, fs, archive      mem.log, the small file system, the folder that
#                         keeps every file that leaves mem.log's name
#   FULL READONLY ARCHIVED REFUSING  the state (0 at the start)
#   new_log               creates an empty mem.log as the program's user
#                         would, failing when there is one
#   log_open_in_program   whether a tick has mem.log open just now
#   release_program       lets the program held by hold_program go on
#   refusal_clock         prints what marks the moment now in the spans of
#                         refused writes (a tick count, a time)
#   refusal_ended FROM TO  a span of refused writes has just ended: records
#                         it, and checks what the edition checks then
# helper: the chaos runs' steps on the log file

# Writes are refused while the file system is full or the file read-only.
# refused_from is when the span under way began.
refusal_update() {
  local now=$((FULL || READONLY))
  if ((now && !REFUSING)); then
    refused_from=$(refusal_clock)
  elif ((!now && REFUSING)); then
    refusal_ended "$refused_from" "$(refusal_clock)"
  fi
  REFUSING=$now
}

# The file that leaves mem.log's name is kept aside whole: the program is
# held (SIGSTOP) so that no tick writes in between, and held only where no
# tick has the file open (between its open and its write). HELD_FROM is
# when the hold began.
hold_program() {
  local try
  HELD_FROM=$(now_s)
  for try in $(seq 1 40); do
    kill -STOP "$PROG_PID"
    log_open_in_program || return 0
    kill -CONT "$PROG_PID"
    sleep 0.05
  done
  return 1
}
archive_file() { # PATH: moves it into the archive
  ARCHIVED=$((ARCHIVED + 1))
  cp "$1" "$archive/$(printf '%05d' "$ARCHIVED")" && rm -f "$1"
}

step_log_rotate() {
  [[ -f "$log" ]] || { chaos_step log_rotate "skipped: no mem.log"; return; }
  chaos_draw 2
  if ((CHAOS_DRAW)); then
    chaos_step log_rotate "renamed, a new file created"
    mv "$log" "$log.1"
    # As logrotate's "create": a new file, only if the program has not
    # made one first.
    new_log 2>/dev/null || true
    chaos_holds "the program holds no log file open for long" hold_program
    archive_file "$log.1"
    release_program
  else
    chaos_step log_rotate "copied and truncated"
    chaos_holds "the program holds no log file open for long" hold_program
    ARCHIVED=$((ARCHIVED + 1))
    cp "$log" "$archive/$(printf '%05d' "$ARCHIVED")" && truncate -s 0 "$log"
    release_program
    return
  fi
  READONLY=0 # the read-only file has gone from the name
  refusal_update
}
step_log_delete() {
  [[ -f "$log" ]] || { chaos_step log_delete "skipped: no mem.log"; return; }
  chaos_step log_delete "removed"
  chaos_holds "the program holds no log file open for long" hold_program
  archive_file "$log"
  release_program
  READONLY=0
  refusal_update
}
step_log_mode() {
  if ((READONLY)); then
    chaos_step log_mode "writable again"
    chmod 644 "$log"
    READONLY=0
  else
    [[ -f "$log" ]] || new_log 2>/dev/null
    chaos_step log_mode "read-only"
    # The refusal noted first: the tick in flight may already be refused.
    READONLY=1
    refusal_update
    chmod 444 "$log"
    return
  fi
  refusal_update
}
step_disk() {
  if ((FULL)); then
    chaos_step disk "emptied"
    rm -f "$fs/filler"
    FULL=0
  else
    chaos_step disk "filled"
    FULL=1
    refusal_update
    dd if=/dev/zero of="$fs/filler" bs=4k status=none 2>/dev/null
  fi
  refusal_update
}
