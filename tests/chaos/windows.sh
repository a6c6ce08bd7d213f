#!/usr/bin/env bash
# The Windows edition on a hostile desktop for MINUTES, under Wine: the
# program at 200 ms with logging on, in a mount namespace of its own where
# its working folder is a small file system (a 4 MB tmpfs) and a fake
# /proc/meminfo sets the free share (Wine reads it live), on the virtual
# desktop with trayer. The prefix's wineserver starts inside that namespace
# with the program: Wine's server opens the files its clients name, so it
# must see the same folder. A seeded scheduler does one step after another
# at random moments (the tray host killed and started again, mem.log
# rotated, deleted or made read-only, the file system filled, the free
# share moved across the levels, the window shown, hidden and moved, the
# sliders, logging switched, a density change, a settings change, the
# regional time format changed, the screen made smaller and larger...),
# and the invariants are checked all along; the first that breaks ends the
# run with the seed, the last steps and the state. Run it through run.sh:
#   bash tests/chaos/run.sh --edition windows --minutes 5 [--seed S]
#   windows.sh MINUTES SEED
# Needs what the Windows fault scenarios need (PIRKAMERO_EXE, WINPROBE_EXE,
# HOLD_OPEN_EXE, PROC_STATS_EXE, KEY_RIGHTS_EXE, a WINEPREFIX of its own).
# helper: the Windows edition's chaos run, started by run.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
minutes=${1:-5}
seed=${2:-1}
source "$here/../faults/windows_lib.sh"
source "$here/scheduler_lib.sh"
source "$here/log_steps_lib.sh"
scenario_begin chaos_windows

home="$E2E_WORK/home" # the mount point of the small file system
mkdir -p "$home"
meminfo="$E2E_WORK/meminfo"
archive="$E2E_WORK/archive" # mem.log's rotated and deleted lines, kept
mkdir -p "$archive"
# "FROM TO WHY" in epoch seconds: spans in which a tick may rightly write
# no line (writes refused, logging off, another interval, the program held).
gaps="$E2E_WORK/gaps"
: >"$gaps"
# "SECONDS RSS_KB DESCRIPTORS HANDLES ANON_KB SHOWN FILE_KB SHMEM_KB"
samples="$E2E_WORK/samples"
acc_reads="$E2E_WORK/acc_reads" # "SECONDS" of each read through oleacc
: >"$samples"
: >"$acc_reads"
SHARE=60
set_free_share "$SHARE" "$meminfo"
TOTAL_KB=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo) # as set_free_share takes it
# The figures the program shows at a free share, "KB|MB|PERCENT": Wine
# gives the available memory in whole pages of 4 kB; the kB whole, the MB
# in tenths (a tie going up) padded to four characters, and the share of
# the total to a whole per cent (a tie to even).
share_figures() { # SHARE [TOTAL_KB]: the total the program took, for the per cent
  awk -v total="$TOTAL_KB" -v took="${2:-$TOTAL_KB}" -v share="$1" 'BEGIN {
    free = int(int(total * share / 100) / 4) * 4
    tenths = int((free * 10 + 512) / 1024)
    p = free / took * 100; whole = int(p)
    if (p - whole > 0.5 || (p - whole == 0.5 && whole % 2 == 1)) whole++
    printf "%d|%4s|%d\n", free, int(tenths / 10) "." tenths % 10, whole }'
}
share_percent() { share_figures "$1" | cut -d'|' -f3; }
# The gauges' minimum and maximum since the start or the latest "Nulláz",
# and when the figures last changed (a share set, a reset): a tick or two
# later the window shows them. Wine answers the figures it read up to a
# second before, so a share in force for less than two seconds may have
# reached no tick, and the gauges may or may not have taken it: SURE_MIN
# and SURE_MAX are over the shares in force longer (the one in force now
# counts too once the figures settle), UNSURE_P holds the others, and
# SHARE_ENDS each share's per cent and when it was replaced ("P@MS").
SURE_MIN=$(share_percent "$SHARE")
SURE_MAX=$SURE_MIN
UNSURE_P=()
SHARE_ENDS=()
FIGURES_AT=$(now_ms)
SHARE_AT=$FIGURES_AT
CAPTION_AT=$FIGURES_AT # when a refused write last ended: the caption waits for a tick that logs
FIGURES_READ=0         # the reads of a shown window's figures, for the summary

# --- the state the scheduler keeps ------------------------------------------
FULL=0      # the file system filled
READONLY=0  # the current mem.log made read-only
LOGGING=1
REFUSING=0
refused_from=""
logging_off_from=""
ARCHIVED=0
DPI=96
CLOCK=12 # the regional time format: 12 or 24 hours
SMALL="" # the screen's size while made smaller
SCREEN_W=1024
SCREEN_H=768
INTL='HKCU\Control Panel\International'

# The spans of refused writes in time, kept among the gaps. When one ends
# (and logging is on) the next tick logs again, and its caption with it.
refusal_clock() { now_s; }
refusal_ended() {
  echo "$1 $2 refused" >>"$gaps"
  CAPTION_AT=$(now_ms)
  ((LOGGING)) && chaos_holds "logging resumes once writes are taken again" \
    wait_until 5 log_grows "$(log_size)"
}
log_size() { stat -c %s "$log" 2>/dev/null || echo 0; }
log_grows() { (($(log_size) > $1)) || { (($1 > 0)) && [[ ! -f "$log" ]]; }; }

level_of() { # PERCENT: the level's colour in the icons
  if (($1 < 10)); then echo FF0000; elif (($1 < 40)); then echo FFFF00; else echo 00FF00; fi
}
tray_shows() { (($(tray_pixels "$1") >= 30)); }
tray_shows_a_level() { tray_shows FF0000 || tray_shows FFFF00 || tray_shows 00FF00; }

chaos_state() {
  echo "program: $(program_running && echo "running, pid $PROG_PID" || echo ended)"
  echo "error boxes open: $(error_box_count) ($(error_box_caption)); other dialogs: $(other_dialogs | paste -sd, -)"
  echo "icons docked: $(tray_icon_count); tray host pid: ${DESKTOP_TRAY_PID:-none}"
  echo "window shown: $(main_visible && echo yes || echo no) at $(geometry "$(main_window_id)")" \
    "(screen ${SCREEN_W}x$SCREEN_H, density $DPI)"
  echo "file system full: $FULL; mem.log read-only: $READONLY; logging: $LOGGING;" \
    "free share: $SHARE%; clock: $CLOCK h"
  echo "mem.log: $(log_line_count "$log") lines, last: $(tail -n 1 "$log" 2>/dev/null | tr -d '\r' | cat -v)"
  echo "free on the file system: $(stat -f -c '%a blocks of %S bytes' "$fs/" 2>/dev/null)"
  echo "last samples (s, resident, descriptors, handles, anonymous, shown, files, shared):"
  tail -n 3 "$samples" | sed 's/^/  /'
  echo "windows shown:"
  probe list | awk -F'\t' '$4 == "visible=1"' | sed 's/^/  /'
  # A thread that takes no posted message for seconds, and what it waits
  # for: Wine's tray answers each icon call before the caller goes on.
  local explorer
  explorer=$(explorer_pid)
  echo "threads (name=state/wait):"
  echo "  program: $(threads_of "$PROG_PID")"
  echo "  explorer ${explorer:-(none)}: $(threads_of "$explorer")"
  echo "  wineserver ${ws_pid:-(none)}: $(threads_of "$ws_pid")"
  echo "a sent WM_NULL answered by the program's window: $(answer_time class:PirkameroTForm1)," \
    "by the tray's window: $(answer_time class:Shell_TrayWnd)"
}
answer_time() {
  local took
  took=$(probe answers "$1")
  echo "${took:-no such window}"
}
# Each thread of process $1: its name, state and the kernel call it waits in.
threads_of() {
  [[ -n "$1" ]] || return 0
  local t
  for t in /proc/"$1"/task/*; do
    echo "$(cat "$t/comm" 2>/dev/null)=$(awk '{ print $3 }' "$t/stat" 2>/dev/null)/$(cat "$t/wchan" 2>/dev/null)"
  done | paste -sd' '
}
# The tray's process, Wine's explorer, in the program's namespace.
explorer_pid() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(cat "$p/comm" 2>/dev/null) == explorer.exe && $(readlink "$p/ns/mnt") == "$ns" ]] &&
      echo "${p#/proc/}" && return
  done
}

# --- what is watched between steps ------------------------------------------
at_most_one_box() { test "$(error_box_count)" -le 1; }
# The window, when shown, lies on the screen: 20 pixels of its title bar
# at least can be reached. Under Wine a screen made smaller sends the
# program no WM_DISPLAYCHANGE, and the window manager keeps only a strip of
# the window on the screen; the program brings it back whole at its next
# showing. How often its centre was left off the screen is counted apart.
on_screen() {
  local x y w h
  main_visible || return 0
  read -r x y w h < <(geometry "$(main_window_id)") || return 1
  ((x + w > 20 && x < SCREEN_W - 20 && y >= 0 && y < SCREEN_H - 10))
}
centre_on_screen() {
  local x y w h
  main_visible || return 0
  read -r x y w h < <(geometry "$(main_window_id)") || return 1
  ((x + w / 2 >= 0 && x + w / 2 < SCREEN_W && y + h / 2 >= 0 && y + h / 2 < SCREEN_H))
}
CENTRE_OFF=0
# The shown window's figures against the free share in force, once two
# seconds have passed since it was set (see figures_settled). Its caption
# is read on every round of the watch (a window name, no fonts); a tick
# whose write is refused changes all but the caption, which waits for the
# next that logs. The rest (Label1's kB and MB, the three gauges and the warning) is
# read as a screen reader reads it, through oleacc, once after each change
# of the figures (the start, a share set, "Nulláz"): every such read under
# Wine leaves the program's process larger (see measure_read_cost), which
# reads once a second would soon make more than the footprint's bound.
TOOK_KB=""        # the total the program took, from its Label2
FIGURES_PENDING=1 # the figures changed since the last read through oleacc
ACC_READ_AT=0     # when the last read through oleacc ended
# Wine keeps the memory figures it answers for a second (kernelbase's
# GlobalMemoryStatusEx), so a share set just after the program asked shows
# at the first tick a second later: 1.2 s at the most at 200 ms; two
# seconds leave the tick room to be late on a busy machine.
figures_settled() {
  main_visible && (($(now_ms) - FIGURES_AT >= 2000))
}
caption_settled() {
  ((!(REFUSING && LOGGING) && $(now_ms) - CAPTION_AT >= 1000))
}
# "KB|MB|PERCENT" the program shows at the share in force.
figures_in_force() { share_figures "$SHARE" "${TOOK_KB:-$TOTAL_KB}"; }
window_caption_latest() {
  local kb mb p title id
  [[ -n $TOOK_KB ]] && figures_settled && caption_settled || return 0
  # The window found by its name once, and that window's name read: found
  # twice, it may be gone for the second look while it is shown again.
  id=$(main_window_id)
  [[ -n $id ]] && window_visible "$id" || return 0
  title=$(xdotool getwindowname "$id" 2>/dev/null) || return 0
  window_visible "$id" || return 0 # hidden meanwhile
  IFS='|' read -r kb mb p < <(figures_in_force)
  [[ $title == "$mb MB ($p%) szabad" ]] && return 0
  echo "at a free share of $SHARE% the caption should read [$mb MB ($p%) szabad]," \
    "it reads [$title]" >&2
  echo "  the window's own title: [$(probe list | awk -F'\t' '$2 == "PirkameroTForm1" { print $3 }')]" \
    "(logging $LOGGING, file system full $FULL, read-only $READONLY, refused $REFUSING)" >&2
  tail -n 3 "$log" 2>/dev/null | cat -v | sed 's/^/  line: /' >&2
  return 1
}
window_figures_latest() {
  local kb mb p shown want
  ((FIGURES_PENDING)) && figures_settled || return 0
  shown=$(probe acc class:PirkameroTForm1 | sed -n 's/^  //p')
  ACC_READ_AT=$(now_ms)
  chaos_elapsed >>"$acc_reads"
  main_visible || return 0 # hidden meanwhile
  FIGURES_READ=$((FIGURES_READ + 1))
  FIGURES_PENDING=0
  # Wine's total is not MemTotal to the kB (a page less here): the per cent
  # is of the total Label2 shows, which is within 64 kB of it.
  local took
  took=$(sed -n 's/^static text|Összes fizikai memória: \([0-9]*\) kB .*/\1/p' <<<"$shown")
  [[ -n $took ]] && TOOK_KB=$took
  IFS='|' read -r kb mb p < <(figures_in_force)
  local ok=1 line
  ((${took:-0} > TOTAL_KB - 64 && ${took:-0} < TOTAL_KB + 64)) || ok=0
  want="static text|Összes fizikai memória: ${took:-?} kB, within 64 kB of $TOTAL_KB
static text|Felhasználható fizikai memória: $kb kB ($mb MB)|-
progress bar|Felhasználható fizikai memória:|$p%
progress bar|Minimum|$(gauge_values Minimum "$p")
progress bar|Maximum|$(gauge_values Maximum "$p")"
  while read -r line; do
    grep -qxF -- "$line" <<<"$shown" || ok=0
  done < <(sed -n '2,3p' <<<"$want")
  local gauge value
  for gauge in Minimum Maximum; do
    value=$(sed -n "s/^progress bar|$gauge|\([0-9]*\)%\$/\1/p" <<<"$shown")
    [[ -n $value ]] && gauge_may_show "$gauge" "$value" "$p" || ok=0
  done
  if ((p < 10)); then
    grep -qxF 'static text|Figyelem! Nagyon alacsony érték!|-' <<<"$shown" || ok=0
    want+=$'\n(and the warning)'
  else
    grep -qF 'Figyelem!' <<<"$shown" && ok=0
    want+=$'\n(no warning)'
  fi
  ((ok)) && return 0
  echo "at a free share of $SHARE% (${TOTAL_KB} kB in all) the window should show:" >&2
  sed 's/^/  /' <<<"$want" >&2
  echo "it shows:" >&2
  sed 's/^/  /' <<<"$shown" >&2
  return 1
}
# The values the gauge GAUGE (Minimum or Maximum) may show, with the share
# in force at P per cent: the one over the sure shares and P, and any unsure
# share beyond it ("3%" or "3% or 30%").
gauge_candidates() {
  local p=$2 sign=1 sure=${SURE_MAX:-$2} u
  [[ $1 == Minimum ]] && sign=-1 sure=${SURE_MIN:-$2}
  ((sign * p > sign * sure)) && sure=$p
  echo "$sure"
  for u in "${UNSURE_P[@]}"; do
    ((sign * u > sign * sure)) && echo "$u"
  done
  return 0
}
gauge_values() { gauge_candidates "$1" "$2" | sort -un | sed 's/$/%/' | paste -sd' ' | sed 's/ / or /g'; }
gauge_may_show() { gauge_candidates "$1" "$3" | grep -qx -- "$2"; }
# What a read of the window through oleacc leaves in the program's process.
# Under Wine each read leaves it larger for good, in a straight line over
# thousands of reads: here (Wine 8) about 14 kB, and 12 kB for a bare
# window of no code of ours that answers with Wine's own standard object;
# Wine 10 (Debian 13) 20 to 25 kB, and 17 kB for that bare window. The
# footprint's bound allows for the run's own reads at the cost measured
# here, before the first step, with nothing else going on: READS reads of
# the shown window after three that load what a first read loads, the
# anonymous memory taken 6 s after each batch (the program keeps a read's
# connection for 5 s). Sets READ_COST_KB, rounded up.
measure_read_cost() {
  local reads=$1 i anon
  for i in 1 2 3; do probe acc class:PirkameroTForm1 >/dev/null; done
  sleep 6
  anon=$(status_kb "$PROG_PID" RssAnon)
  for ((i = 0; i < reads; i++)); do probe acc class:PirkameroTForm1 >/dev/null; done
  sleep 6
  anon=$(($(status_kb "$PROG_PID" RssAnon) - anon))
  READ_COST_KB=$((anon > 0 ? (anon + reads - 1) / reads : 0))
}
sample() {
  echo "$(chaos_elapsed) $(rss_kb "$PROG_PID") $(fd_count "$PROG_PID") $(win_handles)" \
    "$(status_kb "$PROG_PID" RssAnon) $(main_visible && echo 1 || echo 0)" \
    "$(status_kb "$PROG_PID" RssFile) $(status_kb "$PROG_PID" RssShmem)" >>"$samples"
}
next_sample=0
# Watches for MS milliseconds: the process, the boxes, the window's place,
# and every 10 s the footprint.
watch_for() {
  local until=$(($(now_ms) + $1))
  while :; do
    chaos_holds "the process runs" program_running
    chaos_holds "at most one error box open" at_most_one_box
    # Read again for a moment: a move under way may show it elsewhere.
    chaos_holds "the window, when shown, lies on the screen" wait_until 3 on_screen
    chaos_holds "the shown window's caption is the share in force's" window_caption_latest
    chaos_holds "the shown window shows the figures of the share in force" window_figures_latest
    # Not within 6 s of a read through oleacc: the program holds four more
    # descriptors for 5 s after each (20 from the first read on, 24 then).
    if (($(chaos_elapsed) >= next_sample && $(now_ms) - ACC_READ_AT >= 6000)); then
      sample
      next_sample=$((next_sample + 10))
    fi
    (($(now_ms) < until)) || break
    sleep 0.2
  done
}

# --- the steps ----------------------------------------------------------------
# The icon's gestures. Under Wine 8, after a tray host restart, clicks on
# the docked icon often reach nothing for a long while (its rectangles
# agree with trayer's), so the run posts the icon's callback message to the
# window as Wine's tray posts it for a click, with the pointer on the icon
# (the menu opens at the pointer). The clicks themselves are the end-to-end
# scenarios' part.
WM_USER=1024 WM_LBUTTONDBLCLK=515 WM_RBUTTONDOWN=516
icon_callback() {
  local xy
  xy=$(tray_icon_xy) && xdotool mousemove $xy
  probe post class:PirkameroTForm1 "$WM_USER" 0 "$1"
}
icon_show() {
  icon_callback "$WM_LBUTTONDBLCLK" && wait_until 10 main_visible
}
icon_menu() { # ITEM: 0 Naplózás, 1 Ablakban, 2 Kilép
  icon_callback "$WM_RBUTTONDOWN" || return 1
  wait_until 5 menu_open || return 1
  sleep 0.3
  menu_choose "$1"
}
icon_logging() { icon_menu 0 && wait_until 5 logging_is "$1"; }
show_window() { icon_show; }
# Whole on the screen, so that a click on any of its controls lands.
whole_on_screen() {
  local x y w h
  read -r x y w h < <(geometry "$(main_window_id)") || return 1
  ((x >= 0 && y >= 0 && x + w <= SCREEN_W && y + h <= SCREEN_H))
}
ensure_window() {
  if main_visible && ! whole_on_screen; then
    # As a user would: hidden and shown again, which brings it back.
    chaos_note "the window hidden (Alt+F4) and shown again to bring it onto the screen"
    xdotool windowactivate --sync "$(main_window_id)" >/dev/null 2>&1
    xdotool key alt+F4
    wait_until 5 main_hidden || return 1
    show_window || return 1
    chaos_holds "a window shown again lies on the screen" centre_on_screen
  fi
  if main_visible && ! whole_on_screen; then
    # Wine tells the program nothing of a smaller screen, so the showing
    # keeps a place that lay whole on the larger one: dragged back, as a
    # user would.
    local x y w h
    read -r x y w h < <(geometry "$(main_window_id)")
    chaos_note "the window moved whole onto the screen from $x,$y"
    probe move class:PirkameroTForm1 $((SCREEN_W - w - 10 < 0 ? 0 : SCREEN_W - w - 10)) \
      $((SCREEN_H - h - 40 < 0 ? 0 : SCREEN_H - h - 40))
    sleep 0.3
  fi
  main_visible || show_window || return 1
  # Raised: an error box or the About window may lie over it.
  xdotool windowactivate --sync "$(main_window_id)" >/dev/null 2>&1
  sleep 0.3
}
# A density change rebuilds the window's view between two messages, and a
# read from another process can fall in between and find some of its
# controls or none (in a run of density changes 300 ms apart, 34 of 743
# reads did). So a control is read again until it is there, for 5 s.
# The client box "LEFT TOP WIDTH HEIGHT" of the main window's child TEXT.
child_box() { first_output 5 child_box_now "$1"; }
child_box_now() {
  probe children class:PirkameroTForm1 | awk -F'\t' -v t="$1" '$2 == t { print $3; exit }'
}
click_child() { # TEXT X: a click X pixels from the child's left, at its middle
  local l t w h
  read -r l t w h < <(child_box "$1") || return 1
  click_main $((l + $2)) $((t + h / 2))
}

step_tray_restart() {
  chaos_draw 2
  if ((CHAOS_DRAW)); then
    chaos_draw_ms 500 4000
    chaos_step tray_restart "stopped, started again after $CHAOS_DRAW ms"
    tray_stop
    sleep "$(printf '%d.%03d' $((CHAOS_DRAW / 1000)) $((CHAOS_DRAW % 1000)))"
  else
    chaos_step tray_restart "killed (SIGKILL), started again at once"
    kill -9 "$DESKTOP_TRAY_PID"
    wait "$DESKTOP_TRAY_PID" 2>/dev/null
    DESKTOP_TRAY_PID=""
  fi
  ICON_XY=""
  tray_start || chaos_broken "the tray host starts again (harness)"
  chaos_holds "the icon is back within 10 s of a host restart" wait_until 10 icon_docked
  chaos_holds "exactly one icon docked" test "$(tray_icon_count)" -eq 1
  # The tray icon follows the ticks that logged well: while writes are
  # refused it keeps the level it had.
  if ((LOGGING && !REFUSING)); then
    chaos_holds "the icon shows the latest tick's level" wait_until 10 tray_shows "$(level_of "$SHARE")"
  else
    chaos_holds "the icon shows a level" wait_until 10 tray_shows_a_level
  fi
}

log="" # set once the program runs: its folder through /proc
ws_pid=""
# Whether mem.log is open in the program or in its wineserver, which opens
# files for its clients and keeps them while their handle lives.
log_open_in_program() {
  ls -l "/proc/$PROG_PID/fd" "/proc/$ws_pid/fd" 2>/dev/null | grep -q '/mem\.log'
}
release_program() {
  kill -CONT "$PROG_PID"
  echo "$HELD_FROM $(now_s) held" >>"$gaps"
}
new_log() { (set -C; : >"$log"); }
# Wine's memory figures cannot be made to fail: it reads /proc/meminfo and,
# when that gives nothing, asks the kernel's sysinfo instead. The counters
# step moves the free share across the levels.
step_counters() {
  local shares=(3 8 15 30 45 70 95)
  chaos_draw ${#shares[@]}
  local before now
  before=$(share_percent "$SHARE")
  SHARE=${shares[CHAOS_DRAW]}
  chaos_step counters "free share $SHARE%"
  set_free_share "$SHARE" "$meminfo"
  now=$(now_ms)
  if ((now - SHARE_AT < 2000)); then
    UNSURE_P+=("$before")
  else
    ((before < ${SURE_MIN:-101})) && SURE_MIN=$before
    ((before > ${SURE_MAX:--1})) && SURE_MAX=$before
  fi
  SHARE_ENDS+=("$before@$now")
  FIGURES_AT=$now
  SHARE_AT=$now
  FIGURES_PENDING=1
}
step_window() {
  if main_visible; then
    ensure_window
    local x y w h
    read -r x y w h < <(geometry "$(main_window_id)")
    if ((x + w - 12 < SCREEN_W && y > 12)); then
      chaos_step window "hidden (close button)"
      chaos_holds "the close button hides the window" hide_main
    else
      # A density change that kept the top left corner may have taken the
      # close button off the screen: the keyboard then.
      chaos_step window "hidden (Alt+F4: the close button is off the screen)"
      xdotool key alt+F4
      chaos_holds "Alt+F4 hides the window" wait_until 5 main_hidden
    fi
  else
    chaos_draw 2
    if ((CHAOS_DRAW)); then
      chaos_step window "shown (the icon's double-click)"
      chaos_holds "the icon shows the window" icon_show
    else
      chaos_step window "shown (Ablakban)"
      chaos_holds "the icon's menu opens and takes a choice" icon_menu 1
      chaos_holds "\"Ablakban\" shows the window" wait_until 10 main_visible
    fi
    menu_closed || close_menu
  fi
}
# The client box "LEFT TOP WIDTH HEIGHT" of slider N (1 or 2, from the
# top): the density steps move them.
slider_box() { first_output 5 slider_box_now "$1"; }
slider_box_now() {
  local boxes
  boxes=$(probe children class:PirkameroTForm1 | awk -F'\t' '$1 == "msctls_trackbar32" { print $3 }')
  # Both or none: with one, the first may be the second.
  [[ $(grep -c . <<<"$boxes") -eq 2 ]] || return 0
  sort -n -k2 <<<"$boxes" | sed -n "${1}p"
}
# Slider N's thumb at its first (min) or last (max) position.
slider_at() { # N min|max
  local l t w h
  read -r l t w h < <(slider_box "$1") || return 1
  probe slider class:PirkameroTForm1 $((l + w / 2)) $((t + h / 2)) |
    awk -v end="$2" '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
      END { exit !(v["pos"] == v[end]) }'
}
alpha_is() { [[ $(probe alpha class:PirkameroTForm1) == "$1" ]]; }
# Virtual keys, posted to the slider itself: the keyboard focus is not
# where xdotool would send them while another window is active.
declare -A VK=([End]=35 [Prior]=33 [Next]=34 [Left]=37 [Up]=38 [Right]=39 [Down]=40 [Home]=36)
# slider_step N KEYS... FINAL: a click at a drawn place of slider N, a
# drawn key, then FINAL posted to it.
slider_step() {
  local n=$1 kind=$2 final=$3 l t w h
  shift 3
  local keys=("$@")
  chaos_draw 1000
  local at=$CHAOS_DRAW
  chaos_draw ${#keys[@]}
  local key=${keys[CHAOS_DRAW]}
  chaos_step "$kind" "TrackBar$n clicked at $((at / 10)).$((at % 10))% of it, $key, then $final"
  ensure_window || chaos_broken "the icon shows the window"
  if ! read -r l t w h < <(slider_box "$n"); then
    chaos_note "the window's children: $(probe children class:PirkameroTForm1 2>&1 | cut -f1,3 | paste -sd';')"
    chaos_broken "the window has its sliders"
  fi
  click_main $((l + w * at / 1000)) $((t + h / 2))
  sleep 0.2
  probe key class:PirkameroTForm1 $((l + w / 2)) $((t + h / 2)) "${VK[$key]}"
  sleep 0.8
  probe key class:PirkameroTForm1 $((l + w / 2)) $((t + h / 2)) "${VK[$final]}"
}
step_interval() {
  local from
  from=$(now_s)
  slider_step 1 interval Home End Prior Next Left Right Up Down
  chaos_holds "TrackBar1 answers (200 ms again)" wait_until 3 slider_at 1 min
  # The ticks at the other interval, and the first at 200 ms again.
  echo "$from $(($(date +%s) + 1)) interval" >>"$gaps"
}
step_transparency() {
  slider_step 2 transparency End Home Prior Next Left Right
  chaos_holds "TrackBar2 answers (opaque again)" wait_until 3 alpha_is 255
}
step_logging() {
  chaos_draw 2
  LOGGING=$((!LOGGING))
  if ((LOGGING)); then
    echo "$logging_off_from $(now_s) logging-off" >>"$gaps"
  else
    logging_off_from=$(now_s)
  fi
  if ((CHAOS_DRAW)); then
    chaos_step logging "$( ((LOGGING)) && echo on || echo off) from the box"
    ensure_window || chaos_broken "the icon shows the window"
    click_child Naplózás 7
    chaos_holds "logging switches" wait_until 5 logging_is "$LOGGING"
  else
    chaos_step logging "$( ((LOGGING)) && echo on || echo off) from the menu"
    chaos_holds "logging switches" icon_logging "$LOGGING"
  fi
  if ((LOGGING && !REFUSING)); then
    chaos_holds "logging starts at the next tick" wait_until 5 log_grows "$(log_size)"
  fi
}
step_reset() {
  chaos_step reset "Nulláz"
  ensure_window || chaos_broken "the icon shows the window"
  click_child Nulláz 20
  FIGURES_AT=$(now_ms)
  FIGURES_PENDING=1
  # The reset starts from what the program read last: a share replaced
  # less than two seconds before may be that.
  SURE_MIN="" SURE_MAX="" UNSURE_P=()
  local end
  for end in "${SHARE_ENDS[@]}"; do
    ((FIGURES_AT - ${end#*@} < 2000)) && UNSURE_P+=("${end%@*}")
  done
  SHARE_ENDS=()
}
# The help message on the screen. An error box that opens while it is open
# runs inside its loop: OK hides the message at once, and its window goes
# only once that box is closed, so only a shown one counts.
help_shown() { probe list | awk -F'\t' '$3 == "Information" && $4 == "visible=1" { print $1; exit }'; }
help_open() {
  local help
  help=$(help_shown)
  [[ -n "$help" ]] && probe texts "hwnd:$help" | grep -q $'Button\tOK'
}
help_closed() { [[ -z "$(help_shown)" ]]; }
step_about_help() {
  chaos_draw 2
  local item=$CHAOS_DRAW what="the About window" opened=about_visible closed=about_hidden
  local box=class:PirkameroTForm2
  ((item)) && what="the help message" opened=help_open closed=help_closed box=Information
  chaos_step about_help "$what opened and closed"
  ensure_window || chaos_broken "the icon shows the window"
  local cx cy
  read -r cx cy < <(main_client)
  xdotool mousemove $((cx + 15)) $((cy - 9)) sleep 0.2 click 1
  if wait_until 5 menu_open; then
    menu_choose "$item" 2
  else
    chaos_note "the menu bar's menu did not open (the click at $((cx + 15)),$((cy - 9)))"
  fi
  chaos_holds "$what opens" wait_until 5 "$opened"
  probe press "$box" OK || xdotool key Return
  chaos_holds "$what closes" wait_until 5 "$closed"
}
step_close_box() {
  chaos_step close_box "OK on the error box"
  chaos_holds "every error box can be closed" close_box_or_tell
}
# OK pressed on the open box; when it stays, what the box and the
# program's threads were at, and whether OK pressed again closes it.
close_box_or_tell() {
  local box
  box=$(error_box_handle)
  close_error_box && return 0
  echo "the box $box stayed: enabled $(probe enabled "hwnd:$box" 2>&1)," \
    "its children: $(probe children "hwnd:$box" 2>&1 | paste -sd';')" >&2
  echo "  the program's threads (name=state/wait): $(threads_of "$PROG_PID")" >&2
  if probe press "hwnd:$box" OK && wait_until 5 error_box_gone "$box"; then
    echo "  OK pressed again: the box closed" >&2
  else
    echo "  OK pressed again: the box stayed" >&2
  fi
  return 1
}
# A density change as a move to a monitor of another density brings: the
# suggested rectangle keeps the window's top left corner.
DPIS=(96 120 144 168)
DPIS_UNSEEN=(120 144 168) # the run starts at 96
step_dpi() {
  local l t r b dpi
  if ((${#DPIS_UNSEEN[@]})); then
    # Each density once first: the fonts and icons the program (and Wine's
    # font cache) makes for one are made before the footprint's baseline.
    dpi=${DPIS_UNSEEN[0]}
    DPIS_UNSEEN=("${DPIS_UNSEEN[@]:1}")
  else
    chaos_draw ${#DPIS[@]}
    dpi=${DPIS[CHAOS_DRAW]}
  fi
  chaos_step dpi "WM_DPICHANGED $DPI to $dpi"
  ensure_window || chaos_broken "the icon shows the window"
  read -r l t r b < <(probe rect class:PirkameroTForm1)
  chaos_holds "the window answers WM_DPICHANGED" probe dpichanged class:PirkameroTForm1 "$dpi" \
    "$l" "$t" $((l + (r - l) * dpi / DPI)) $((t + (b - t) * dpi / DPI))
  DPI=$dpi
}
step_setting() {
  local areas=(intl WindowMetrics ImmersiveColorSet Policy "")
  chaos_draw ${#areas[@]}
  local area=${areas[CHAOS_DRAW]}
  chaos_step setting "WM_SETTINGCHANGE ${area:-(no area)}"
  chaos_holds "the window answers WM_SETTINGCHANGE" probe settingchange class:PirkameroTForm1 $area
}
# The regional time format in the prefix, then the news of it.
set_clock() { # 12 or 24
  local format=h:mm:ss\ tt short=h:mm\ tt itime=0
  (($1 == 24)) && format=HH:mm:ss short=HH:mm itime=1
  wine reg add "$INTL" /v sTimeFormat /d "$format" /f >/dev/null 2>&1 &&
    wine reg add "$INTL" /v sShortTime /d "$short" /f >/dev/null 2>&1 &&
    wine reg add "$INTL" /v iTime /d "$itime" /f >/dev/null 2>&1
}
step_time_format() {
  local to=$((CLOCK == 12 ? 24 : 12))
  chaos_step time_format "$CLOCK-hour to $to-hour clock, WM_SETTINGCHANGE intl"
  chaos_holds "the prefix takes the time format" set_clock "$to"
  CLOCK=$to
  chaos_holds "the window answers WM_SETTINGCHANGE" probe settingchange class:PirkameroTForm1 intl
}
scenario_on_exit 'set_clock 12'
# The screen made smaller with the window near its bottom right corner,
# or larger again. Xvfb cannot grow past the size it started with.
step_screen() {
  if [[ -n "$SMALL" ]]; then
    chaos_step screen "larger again: 1024x768"
    xrandr --output screen --mode 1024x768 || chaos_broken "RandR resizes the screen (harness)"
    SMALL=""
    SCREEN_W=1024
    SCREEN_H=768
  else
    local sizes=(800x600 640x480) x y w h
    chaos_draw ${#sizes[@]}
    SMALL=${sizes[CHAOS_DRAW]}
    chaos_draw 60
    chaos_step screen "smaller: $SMALL, the window shown $CHAOS_DRAW px from the corner"
    ensure_window || chaos_broken "the icon shows the window"
    read -r x y w h < <(geometry "$(main_window_id)")
    probe move class:PirkameroTForm1 $((1024 - w - CHAOS_DRAW)) $((768 - h - 40 - CHAOS_DRAW))
    sleep 0.5
    xrandr --output screen --mode "$SMALL" || chaos_broken "RandR resizes the screen (harness)"
    SCREEN_W=${SMALL%x*}
    SCREEN_H=${SMALL#*x}
  fi
  ICON_XY=""
  sleep 1
  chaos_holds "the window, when shown, lies on the screen" wait_until 5 on_screen
  if ! centre_on_screen; then
    CENTRE_OFF=$((CENTRE_OFF + 1))
    chaos_note "the window's centre lies off the screen: $(geometry "$(main_window_id)")"
  fi
  chaos_holds "the icon stays docked" wait_until 10 icon_docked
}

# The kinds and their weights; closing a box is likelier while one is open.
KINDS=(tray_restart log_rotate log_delete log_mode disk counters window interval transparency
  logging reset about_help dpi setting time_format screen)
WEIGHTS=(3 3 2 3 3 2 3 2 2 3 1 1 2 2 1 2)

# --- the run ------------------------------------------------------------------
chaos_seed "$seed"
echo "  seed: $seed, $minutes min"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "  preparing the Wine prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
wineserver -k 2>/dev/null # the prefix's server starts with the program, in its namespace
set_clock 12 || { echo "FAIL - the prefix's time format could not be set"; exit 1; }
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
start_desktop || exit 1
# A smaller mode for the screen step (Xvfb starts with its largest).
xrandr --newmode 800x600 40 800 840 968 1056 600 601 605 628 2>/dev/null
xrandr --newmode 640x480 25 640 656 752 800 480 490 492 525 2>/dev/null
xrandr --addmode screen 800x600 && xrandr --addmode screen 640x480 ||
  { echo "FAIL - RandR takes no other mode"; exit 1; }
(cd "$home" && exec unshare -m sh -c \
  'mount -t tmpfs -o size=4m,mode=0755 tmpfs "$PWD" && cd "$PWD" && mount --bind "$1" /proc/meminfo && shift && exec "$@"' \
  sh "$meminfo" wine "$PIRKAMERO_EXE" >/dev/null 2>&1) &
PROG_PID=$!
require "the program starts on a 4 MB file system over a fake meminfo" wait_until 30 main_window_id
fs="/proc/$PROG_PID/cwd"
log="$fs/mem.log"
require "its working folder is the small file system" test "$(stat -f -c %T "$fs/")" = tmpfs
ns=$(readlink "/proc/$PROG_PID/ns/mnt")
for p in /proc/[0-9]*; do
  [[ $(cat "$p/comm" 2>/dev/null) == wineserver* && $(readlink "$p/ns/mnt") == "$ns" ]] && ws_pid=${p#/proc/}
done
require "the prefix's wineserver runs in the program's namespace" test -n "$ws_pid"
require "the icon docks" wait_until 10 icon_docked
require "TrackBar1 to 200 ms" fast_interval
require "logging on" set_logging 1
require "logging writes mem.log" wait_until 10 lines_beyond "$log" 0
require "the window shows" ensure_window
READ_COST_READS=20
measure_read_cost "$READ_COST_READS"
echo "  a read of the window through oleacc costs the program $READ_COST_KB kB of anonymous memory" \
  "(over $READ_COST_READS reads, before the first step)"
# A watcher of stalls, as the soak's: milliseconds the whole machine stood
# still, when no timer of the program could fire either.
stalled="$E2E_WORK/stalled"
echo 0 >"$stalled"
(
  total=0
  last=${EPOCHREALTIME/./}
  while :; do
    sleep 0.5
    now=${EPOCHREALTIME/./}
    late=$(((now - last) / 1000 - 500))
    ((late > 100)) && { total=$((total + late)); echo "$total" >"$stalled"; }
    last=$now
  done
) &
watcher=$!
scenario_on_exit 'kill "$watcher" 2>/dev/null'
run_from=$(now_s)
chaos_seed "$seed" # the clock of the steps starts here

error_box_shown() { error_box_handle | grep -q .; }

# A density change once more for each density but the first, so that
# the first round visits them all.
extra_dpis=()
for ((i = 1; i < ${#DPIS_UNSEEN[@]}; i++)); do extra_dpis+=(dpi); done
duration=$((minutes * 60))
chaos_steps "$duration" error_box_shown "${extra_dpis[@]}"

# Every fault cleared, every box closed; logging resumes.
chaos_note "the end: every fault cleared"
((FULL)) && step_disk
((READONLY)) && step_log_mode
[[ -n "$SMALL" ]] && step_screen
if ((!LOGGING)); then step_logging; fi
watch_for 1500
while error_box_shown; do step_close_box; done
chaos_holds "logging resumes once every fault is cleared" wait_until 5 log_grows "$(log_size)"
watch_for 1000
chaos_note "the shown window's figures read and compared $FIGURES_READ times"
chaos_holds "at most one error box open" at_most_one_box
# Logging off, so that the file holds what it will hold.
LOGGING=0
run_to=$(now_s)
chaos_holds "logging switches" icon_logging 0
sleep 0.5
[[ -f "$log" ]] && cp "$log" "$archive/final"
sample
kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null

quit_from_icon() { icon_menu 2 && wait_until 10 bash -c "! kill -0 $PROG_PID 2>/dev/null"; }
check "\"Kilép\" ends the program" quit_from_icon
wait "$PROG_PID" 2>/dev/null
EXIT_CODE=$?
check "with exit code 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0

# --- what the files hold against the ticks' own times -------------------------
files=("$archive"/*)
lines=0
bad=""
torn=""
for f in "${files[@]}"; do
  lines=$((lines + $(log_line_count "$f")))
  bad+=$(malformed_lines "$f" | head -n 3 | cat -v)
  ends_with_line_end "$f" || torn+=" $(basename "$f")"
done
echo "  $lines lines in ${#files[@]} files"
check "every line whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
check "every file ends with a line end${torn:+ (not:$torn)}" test -z "$torn"
# Each line's time of day in seconds, on a 12- or a 24-hour clock.
cat "${files[@]}" | LC_ALL=C awk '{ split($1, t, ":"); h = t[1] % 24
  if ($2 == "PM" && h < 12) h += 12; if ($2 == "AM" && h == 12) h = 0
  print h * 3600 + t[2] * 60 + t[3] }' >"$E2E_WORK/times"
# A line after midnight reads less than the one before it: a step back of
# more than half a day is that, as a run lasts hours.
order=$(awk 'NR > 1 && $1 < last && last - $1 < 43200 { print NR ": " $1 " after " last; exit }
  { last = $1 }' "$E2E_WORK/times")
check "the lines in order${order:+ (not: line $order)}" test -z "$order"
# The whole seconds of the run outside every gap (and a second either side
# of each): there every tick logged. The program's clock is the machine's
# local time.
offset=$(date +%z | awk '{ s = substr($1, 1, 1) == "-" ? -1 : 1
  print s * (substr($1, 2, 2) * 3600 + substr($1, 4, 2) * 60) }')
# The seconds short of five lines are listed by the steps' clock (t=).
awk -v from="$run_from" -v to="$run_to" -v off="$offset" '
  NR == FNR { g0[NR] = $1; g1[NR] = $2; n = NR; next }
  { per[$1]++ }
  END {
    for (s = int(from) + 1; s < int(to) - 1; s++) {
      free = 1
      for (k = 1; k <= n; k++) if (s >= g0[k] - 1 && s <= g1[k] + 1) { free = 0; break }
      if (!free) continue
      d = (s + off) % 86400; seconds++; counted += per[d]
      if (per[d] > most) most = per[d]
      if (per[d] < 5) short = short sprintf(" t=%ds:%d", s - int(from), per[d])
    }
    print counted + 0, seconds + 0, most + 0
    print short
  }' "$gaps" "$E2E_WORK/times" >"$E2E_WORK/counted"
read -r counted seconds most_in_one <"$E2E_WORK/counted"
short=$(sed -n 2p "$E2E_WORK/counted")
[[ -z "$short" ]] || echo "  seconds outside the gaps with fewer than five lines:$short"
stall_ms=$(cat "$stalled")
ran=$(((seconds * 1000 - stall_ms) / 200))
echo "  outside the gaps: $counted lines in $seconds s; the machine stood still for $stall_ms ms"
# No tick writes twice, in a gap or not: the interval is never below 200 ms.
most_anywhere=$(sort -n "$E2E_WORK/times" | uniq -c | awk '$1 > m { m = $1 } END { print m + 0 }')
check "at most one line per tick: at most 6 in any second ($most_anywhere; $most_in_one outside the gaps)" \
  test "$most_anywhere" -le 6
check "one line for each tick outside the gaps, none lost or doubled ($counted for $((seconds * 5)) ticks of 200 ms, $ran while the machine ran)" \
  test $((counted * 100)) -le $((seconds * 5 * 102 + 100)) -a $((counted * 10)) -ge $((ran * 9))

# --- the footprint --------------------------------------------------------------
echo "  samples (s, resident kB, descriptors, Windows handles, anonymous kB, window shown, mapped files kB, shared kB):"
awk '{ row = row (row == "" ? "" : "; ") $0 }
  NR % 6 == 0 { print "    " row; row = "" } END { if (row != "") print "    " row }' "$samples"
settle=$((duration / 2 < 60 ? duration / 2 : 60))
# Wine lets go of a hidden window's surface (about 0.8 MB of anonymous and
# 2 to 3 MB of resident memory here) and makes it again when the window is
# shown, so the baseline is the first sample after the settling with the
# window shown, as it is at the peak; without one, the first after it.
read -r base_t base_shown < <(awk -v s="$settle" '$1 >= s {
    if (f == "") f = $1 " 0"; if ($6 == 1) { b = $1 " 1"; exit } }
  END { print (b != "" ? b : f) }' "$samples")
# A figure at the start, at the baseline, at most after the settling and
# at the end, "|" between them (empty where no sample is): the sum of the
# samples' COLUMNS ("5" or "5+8").
footprint() {
  awk -v c="$1" -v t="${base_t:--1}" -v s="$settle" '
    { n = split(c, k, "+"); v = 0; for (i = 1; i <= n; i++) v += $(k[i]) }
    NR == 1 { first = v } $1 == t && b == "" { b = v }
    $1 >= s { if (m == "" || v > m) m = v; e = v }
    END { print first "|" b "|" m "|" e }' "$samples"
}
base_at="at $settle s"
((base_shown)) && base_at="at $settle s or after, the window shown"
figure() { # VAR NAME COLUMNS: prints the figures, sets VAR_base and VAR_top
  local first base top end
  IFS='|' read -r first base top end < <(footprint "$3")
  echo "  $2: $first at the start, $base $base_at, at most $top, $end at the end"
  printf -v "$1_base" %s "$base"
  printf -v "$1_top" %s "$top"
}
figure rss "resident memory (kB)" 2
figure anon "anonymous memory (kB)" 5
figure shm "shared memory (kB)" 8
figure own "anonymous and shared memory (kB)" 5+8
figure file "mapped files' pages (kB)" 7
figure fd "descriptors" 3
figure h "Windows handles" 4
# Resident memory is the anonymous, the shared (the window's surfaces) and
# the mapped files' pages. The program maps no file of its own: those are
# Wine's and the system's code, tables and fonts, paged in as the run takes
# rarer paths. The 2-hour run of 05e7d09 had 19.6 to 21.9 MB resident
# besides its anonymous memory in its first ten minutes and 22.9 MB at the
# end, and checked the resident memory whole. What the program holds is
# the other two.
# The reads through oleacc after the baseline may add their cost on top of
# the soaks' 2 MB: no sample falls within 6 s of a read, so each read before
# the baseline's sample is in it.
reads_after=$(awk -v t="${base_t:-0}" '$1 > t { n++ } END { print n + 0 }' "$acc_reads")
allowed=$((2048 + reads_after * READ_COST_KB))
echo "  reads through oleacc after the baseline: $reads_after, at $READ_COST_KB kB each"
check "anonymous memory flat after $settle s but for the reads through oleacc ($anon_base kB, at most $anon_top kB: 2048 kB + $reads_after × $READ_COST_KB kB allowed)" \
  test -n "$anon_base" -a $((anon_top - anon_base)) -le "$allowed"
check "anonymous and shared memory flat after $settle s, the same way ($own_base kB, at most $own_top kB)" \
  test -n "$own_base" -a $((own_top - own_base)) -le "$allowed"
# What a read costs is Wine's own, so bounded (about twice the most seen):
# more would be the program's objects kept after a read.
check "a read through oleacc costs the program at most 48 kB ($READ_COST_KB kB)" \
  test "$READ_COST_KB" -le 48
check "descriptors flat after $settle s ($fd_base, at most $fd_top)" test -n "$fd_base" -a "$fd_top" -le "$fd_base"
check "Windows handles flat after $settle s ($h_base, at most $h_top)" test -n "$h_base" -a "$h_top" -le "$h_base"
echo "  the screen made smaller left the shown window's centre off it $CENTRE_OFF times"
chaos_summary
echo "  seed: $seed"
scenario_end
