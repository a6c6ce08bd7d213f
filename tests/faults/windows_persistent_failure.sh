#!/usr/bin/env bash
# The Windows edition with a log failure that lasts 30 s at 200 ms (a
# read-only "mem.log", about 150 failing ticks): never more than one error
# box, the window shows and hides on request meanwhile, and the figures
# keep following the memory (300 MB taken by another process halfway
# change Label1 on the screen) while the caption stays at the last tick that
# got past the log; once the cause is gone the caption follows again.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows_lib.sh"
scenario_begin windows_persistent_failure
hog=""
scenario_on_exit '[[ -n "$hog" ]] && kill "$hog" 2>/dev/null'

log="$E2E_WORK/mem.log"
start_fast_program "$E2E_WORK"
require "logging on from the tray menu" set_logging 1
check "logging writes mem.log" wait_until 10 lines_beyond "$log" 2

# Label1 as drawn: the client area's strip at 8,24, 273 x 13.
label1_pixels() {
  local cx cy
  read -r cx cy < <(main_client) || return 1
  import -window root -crop "273x13+$((cx + 8))+$((cy + 24))" "$E2E_WORK/label1.png" 2>/dev/null
  md5sum <"$E2E_WORK/label1.png"
}

chmod 444 "$log"
require "an error box opens" wait_until 10 one_error_box
check "it reads \"I/O error 103.\"" error_box_says "I/O error 103."

samples="$E2E_WORK/boxes" others="$E2E_WORK/other_dialogs"
: >"$others"
# Each sample counts the program's boxes and keeps the titles of any other
# process's dialogs (a crash's "Program Error" is one, and no box of the
# program's).
(
  end=$((SECONDS + 30))
  while ((SECONDS < end)); do
    seen=$(dialogs)
    box_count <<<"$seen"
    other_titles <<<"$seen" >>"$others"
  done
) >"$samples" &
sampler=$!
start=$SECONDS

sleep 2
check "responsive: a double-click on the icon shows the window" show_window
# Read while shown: a hidden window's caption waits for the next showing.
caption=$(main_caption)
sleep 1
before=$(label1_pixels)
# 300 MB held by another process for 15 s.
{
  head -c 300M /dev/zero
  sleep 15
} | tail >/dev/null &
hog=$!
sleep 3
after=$(label1_pixels)
check "the figures follow the memory: Label1 changed on the screen" test "$before" != "$after"
check "the caption stays at the last tick that got past the log ($(main_caption))" \
  test "$(main_caption)" = "$caption"
check "responsive: the close button hides the window" hide_main
sleep 2
check "responsive: Ablakban shows it again" show_window_by_menu
sleep 1
check "responsive: and it hides again" hide_main

wait "$sampler"
elapsed=$((SECONDS - start))
most=$(sort -n "$samples" | tail -n 1)
check "never more than one box in $(wc -l <"$samples") samples over $elapsed s (at most $most)" \
  test "${most:-9}" -eq 1
other=$(sort -u "$others" | paste -sd, -)
check "no other process showed a dialog meanwhile${other:+ (not: $other)}" test -z "$other"
check "the program runs on" program_running
check "the icon stays" icon_docked

chmod 644 "$log"
close_error_box
check "the window shows again" show_window
caption_moved() { test "$(main_caption)" != "$caption"; }
check "the cause gone: the caption follows the memory again" wait_until 15 caption_moved
scenario_end
