#!/usr/bin/env bash
# The memory counters unreadable for a while: the fake /proc/meminfo that is
# bind-mounted over the real one inside the program's own mount namespace
# is rewritten in place, empty and then malformed, and then given its good
# text back. Each gives one clear error box; the figures are not touched
# meanwhile; when the text is good again the figures return. Started with
# an empty file mounted over the good one, the program reports it, and
# learns the total as soon as that mount is taken away. A total that grows
# and shrinks while the program runs is followed.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/linux_lib.sh"
scenario_begin linux_counters

good="$E2E_WORK/meminfo"
fake_meminfo "$good" 2097152 524288 # 2048 MB, 512 MB available: 25 %
empty="$E2E_WORK/empty"
: >"$empty"
malformed="$E2E_WORK/malformed"
printf 'MemTotal:       lots kB\nMemAvailable:   524288 kB\n' >"$malformed"

# The program's mount namespace, and its root and folder as well: setns
# alone leaves the caller at the namespace's own root, which under a chroot
# (as Debian's builders run tests) is not the program's, and the paths
# would name other files.
in_program_ns() { nsenter -t "$PROG_PID" -m -r -w "$@"; }
ticks_stopped() { # no tick traced over the next second
  local n
  n=$(tick_count)
  sleep 1
  test "$(tick_count)" -eq "$n"
}

start_desktop || exit 1
check "program starts over a fake meminfo" \
  launch_program "$E2E_WORK" --ns "mount --bind '$good' /proc/meminfo"
check "the icon docks" wait_until 10 icon_docked
check "TrackBar1 to 200 ms" fast_interval_of "$PROG_PID" "$PROG_TRACE"
win=$(main_window_of "$PROG_PID")

saved="$E2E_WORK/meminfo.saved"
cp "$good" "$saved"
# Gives FILE the text of SOURCE keeping its inode (the mount stays on it):
# one write over the old text, then what is left of it cut away, so no
# read in between finds the file empty unless SOURCE is.
rewrite_in_place() {
  dd if="$1" of="$2" bs=64k conv=notrunc status=none && truncate -s "$(stat -c %s "$1")" "$2"
}

# unreadable NAME FILE MESSAGE
unreadable() {
  local name=$1 file=$2 message=$3 reports most ticks
  reports=$(reports_shown "$PROG_TRACE")
  rewrite_in_place "$file" "$good"
  check "$name: an error box opens" wait_until 5 error_box_open
  check "$name: it says \"$message\" ($(last_report "$PROG_TRACE"))" \
    error_box_says "$message"
  check "$name: captioned with the title of the last good tick ($(error_box_caption))" \
    test "$(error_box_caption)" = "25% szabad memória"
  check "$name: no figures shown meanwhile" ticks_stopped
  most=$(most_error_boxes_during 2)
  check "$name: one box at a time (at most $most)" test "$most" -eq 1
  check "$name: reported once" test "$(reports_shown "$PROG_TRACE")" -eq $((reports + 1))
  check "$name: the window keeps its caption" \
    test "$(main_caption_of "$PROG_PID" "$PROG_TRACE")" = "512.0 MB (25%) szabad"
  check "$name: the program runs on" program_running
  check "$name: the icon stays" icon_docked "$PROG_PID"
  ticks=$(tick_count)
  rewrite_in_place "$saved" "$good"
  check "$name: the figures return with the text" wait_until 5 ticks_beyond "$ticks"
  check "$name: and they are right" grep -qF 'caption=[512.0 MB (25%) szabad]' <<<"$(last_tick)"
  check "$name: OK closes the box" close_error_box
  most=$(most_error_boxes_during 1)
  check "$name: no further box" test "$most" -eq 0
}
unreadable "empty" "$empty" "No MemTotal line in /proc/meminfo"
unreadable "malformed" "$malformed" "Malformed MemTotal line in /proc/meminfo"

# The total changing under the running program, as a virtual machine's
# dynamic memory makes it: Label2 is traced once for each new text, and the
# figures are taken against the new total, never above it.
label2_traced() { grep -cxF "pirkamero: label2: $1" "$PROG_TRACE" || true; }
label2_traced_beyond() { test "$(label2_traced "$1")" -gt "$2"; }
last_caption_is() { grep -qF "caption=[$1]" <<<"$(last_tick)"; }
# total_becomes NAME TOTAL_KB AVAILABLE_KB LABEL2 CAPTION
total_becomes() {
  local name=$1 label2=$4 caption=$5 changed="$E2E_WORK/meminfo.changed" before ticks
  before=$(label2_traced "$label2")
  fake_meminfo "$changed" "$2" "$3"
  rewrite_in_place "$changed" "$good"
  check "$name: Label2 follows" wait_until 5 label2_traced_beyond "$label2" "$before"
  ticks=$(tick_count)
  check "$name: ticks go on" wait_until 5 ticks_beyond $((ticks + 2))
  check "$name: the figures are against it ($(last_tick | grep -o 'caption=\[[^]]*\]'))" \
    last_caption_is "$caption"
  check "$name: Label2 was traced once" test "$(label2_traced "$label2")" -eq $((before + 1))
}
total_becomes "grown to 4096 MB" 4194304 524288 \
  "Összes fizikai memória: 4194304 kB (4096 MB)" "512.0 MB (12%) szabad"
total_becomes "shrunk to 1024 MB, more available than that" 1048576 1572864 \
  "Összes fizikai memória: 1048576 kB (1024 MB)" "1024.0 MB (100%) szabad"
total_becomes "back to 2048 MB" 2097152 524288 \
  "Összes fizikai memória: 2097152 kB (2048 MB)" "512.0 MB (25%) szabad"
stop_program

# Unreadable from the start: the first ticks fail, and the first one that
# reads the counters gives Label2 the total.
check "program starts over an empty meminfo" \
  launch_program "$E2E_WORK" --no-wait --ns "mount --bind '$good' /proc/meminfo && mount --bind '$empty' /proc/meminfo"
# Before the first good tick the application title is the program's name.
named_box_open() { xdotool search --onlyvisible --name '^pirkamero$' >/dev/null 2>&1; }
check "an error box opens at start, captioned pirkamero" wait_until 10 named_box_open
check "it says No MemTotal line in /proc/meminfo ($(last_report "$PROG_TRACE"))" \
  error_box_says 'No MemTotal line in /proc/meminfo'
check "no tick was shown" test "$(tick_count)" -eq 0
check "Label2 keeps its layout text" grep -qx 'pirkamero: label2: Label2' "$PROG_TRACE"
check "the empty file's mount can be taken away" in_program_ns umount /proc/meminfo
check "the figures come once the file is readable" wait_until 5 ticks_beyond 0
check "and Label2 learns the total" \
  grep -qF 'label2: Összes fizikai memória: 2097152 kB (2048 MB)' "$PROG_TRACE"
check "the first figures are right" grep -qF 'caption=[512.0 MB (25%) szabad]' <<<"$(last_tick)"
check "the program runs on" program_running
scenario_end
