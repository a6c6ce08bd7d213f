#!/usr/bin/env bash
# A log failure that lasts 30 s at the 200 ms interval (about 150 failing
# ticks): never more than one error box open, the window shows and hides on
# request meanwhile, the figures and the application title keep following
# the memory (a fake /proc/meminfo changed halfway), while the window
# caption stays at the last tick that got past the log. Once the box is
# closed the next failure opens one again, captioned with the new title.
# scenario: timeout=180
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/linux_lib.sh"
scenario_begin linux_persistent_failure

home="$E2E_WORK/home"
user_dir "$home"
log="$home/mem.log"
fake="$E2E_WORK/meminfo"
fake_meminfo "$fake" 2097152 524288 # 2048 MB, 512 MB available: 25 %
chmod 644 "$fake"

start_desktop || exit 1
check "program starts as an unprivileged user over a fake meminfo" \
  launch_program "$home" --user --ns "mount --bind '$fake' /proc/meminfo"
check "the icon docks" wait_until 10 icon_docked
check "TrackBar1 to 200 ms" fast_interval_of "$PROG_PID" "$PROG_TRACE"
rate=$(tick_rate "$PROG_TRACE" 2)
check "about five ticks a second ($rate)" test "$rate" -ge 4 -a "$rate" -le 6
win=$(main_window_of "$PROG_PID")
set_logging 1
check "logging writes mem.log" wait_until 5 test -s "$log"
check "the caption reads 512.0 MB (25%) szabad" \
  test "$(main_caption_of "$PROG_PID" "$PROG_TRACE")" = "512.0 MB (25%) szabad"

chmod 444 "$log"
check "an error box opens" wait_until 5 error_box_open
check "captioned 25% szabad memória" test "$(error_box_caption)" = "25% szabad memória"
ticks=$(tick_count)
failed=$(log_failed_count "$PROG_TRACE")

# Count the open boxes every 0.2 s for 30 s while the user works the
# program and the memory changes.
samples="$E2E_WORK/boxes"
(
  end=$((SECONDS + 30))
  while ((SECONDS < end)); do
    error_box_count
    sleep 0.2
  done
) >"$samples" &
sampler=$!
start=$SECONDS

sleep 3
tray_double_click_of "$PROG_PID"
check "responsive: a double-click shows the window" wait_until 5 main_window_shown_of "$PROG_PID"
win=$(main_window_of "$PROG_PID")
sleep 2
click_close_button "$win"
check "responsive: the close button hides it" wait_until 5 window_hidden "$win"

sleep 3
fake_meminfo "$fake" 2097152 1048576 # now 1024 MB available: 50 %
check "the figures follow the memory" wait_until 5 grep -qF \
  'label1=[Felhasználható fizikai memória: 1048576 kB (1024.0 MB)] title=[50% szabad memória]' \
  "$PROG_TRACE"
check "the caption stays at the last tick that got past the log" \
  test "$(main_caption_of "$PROG_PID" "$PROG_TRACE")" = "512.0 MB (25%) szabad"
check "OK closes the box" close_error_box
check "the next failure opens one again" wait_until 5 error_box_open
check "captioned with the new title" test "$(error_box_caption)" = "50% szabad memória"

sleep 3
tray_menu_choose_of "$PROG_PID" a
check "responsive: Ablakban shows the window" wait_until 5 main_window_shown_of "$PROG_PID"
win=$(main_window_of "$PROG_PID")
check "shown, it has the caption of the last tick that got past the log" \
  test "$(main_caption_of "$PROG_PID" "$PROG_TRACE")" = "512.0 MB (25%) szabad"
sleep 2
click_close_button "$win"
check "responsive: the close button hides it again" wait_until 5 window_hidden "$win"

wait "$sampler"
elapsed=$((SECONDS - start))
most=$(sort -n "$samples" | tail -n 1)
check "never more than one box in $(wc -l <"$samples") samples over ${elapsed} s (at most $most)" \
  test "${most:-9}" -eq 1
now=$(tick_count)
check "the ticks went on ($((now - ticks)) in ${elapsed} s)" test $((now - ticks)) -ge $((elapsed * 4))
check "each of them failed to log ($(($(log_failed_count "$PROG_TRACE") - failed)))" \
  test $(($(log_failed_count "$PROG_TRACE") - failed)) -ge $((elapsed * 4))
check "two reports in all: one before and one after OK" test "$(reports_shown "$PROG_TRACE")" -eq 2
check "the program runs on" program_running
check "the icon stays" icon_docked "$PROG_PID"

chmod 644 "$log"
# A hidden window's caption waits for the next showing.
tray_double_click_of "$PROG_PID"
check "the window shows again" wait_until 5 main_window_shown_of "$PROG_PID"
win=$(main_window_of "$PROG_PID")
caption_now() { test "$(xdotool getwindowname "$win")" = "1024.0 MB (50%) szabad"; }
check "the cause gone: the caption follows again" wait_until 5 caption_now
scenario_end
