#!/usr/bin/env bash
# The Linux edition on a hostile desktop for MINUTES: the program at 200 ms
# with logging on, as an unprivileged user, in a mount namespace of its own
# where its working folder is a small file system (a 4 MB tmpfs) and a fake
# /proc/meminfo is bound over the real one, on the virtual desktop with
# trayer. A seeded scheduler does one step after another at random moments
# (the tray host killed and started again, mem.log rotated, deleted or made
# read-only, the counters made unreadable, the file system filled, the
# window shown and hidden, the sliders moved, logging switched...), and the
# invariants are checked all along; the first that breaks ends the run with
# the seed, the last steps and the state. Run it through run.sh:
#   bash tests/chaos/run.sh --edition linux --minutes 5 [--seed S]
#   linux.sh MINUTES SEED
# helper: the Linux edition's chaos run, started by run.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
minutes=${1:-5}
seed=${2:-1}
# On a session bus of its own, which the program (another user) may join:
# the bus peer's calls reach its item and menu there, and the panels find
# their services on it (xfce4-panel's xfconfd reads the folder of the
# bus's environment).
if [[ -z "${CHAOS_ROOT:-}" ]]; then
  source "$here/../linux/desktops/bus_config_lib.sh"
  CHAOS_ROOT=$(mktemp -d /tmp/pirkamero-chaos.XXXXXX)
  chmod 755 "$CHAOS_ROOT"
  mkdir -p "$CHAOS_ROOT/services" "$CHAOS_ROOT/home" \
    "$CHAOS_ROOT/config/xfce4/xfconf/xfce-perchannel-xml"
  cp "$here/../linux/desktops/xfce4-panel.xml" "$CHAOS_ROOT/config/xfce4/xfconf/xfce-perchannel-xml/"
  # plasmashell's bar holds the system tray and the clock only: its task
  # manager would show the shown window's icon, the level's picture too.
  cp "$here/plasma-appletsrc" "$CHAOS_ROOT/config/plasma-org.kde.plasma.desktop-appletsrc"
  for service in org.xfce.Xfconf org.kde.ActivityManager org.kde.kglobalaccel org.kde.plasma.Notifications; do
    [[ -e /usr/share/dbus-1/services/$service.service ]] &&
      ln -s "/usr/share/dbus-1/services/$service.service" "$CHAOS_ROOT/services/"
  done
  write_bus_config --any-user "$CHAOS_ROOT/bus.conf" session "$CHAOS_ROOT/services"
  chmod 644 "$CHAOS_ROOT/bus.conf"
  # The accessibility bus's rules: at-spi-bus-launcher's own let in root
  # and the bus's owner only, and the program runs as another user.
  write_bus_config --any-user "$CHAOS_ROOT/a11y.conf" accessibility \
    /usr/share/dbus-1/accessibility-services
  chmod 644 "$CHAOS_ROOT/a11y.conf"
  CHAOS_ROOT=$CHAOS_ROOT XDG_CONFIG_HOME="$CHAOS_ROOT/config" \
    dbus-run-session --config-file="$CHAOS_ROOT/bus.conf" -- \
    bash "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
  rc=$?
  rm -rf "$CHAOS_ROOT"
  exit $rc
fi
source "$here/../faults/linux_lib.sh"
source "$here/scheduler_lib.sh"
source "$here/log_steps_lib.sh"
source "$here/../faults/linux_bus_burst_lib.sh"
scenario_begin chaos_linux

home="$E2E_WORK/home" # the mount point of the small file system
user_dir "$home"
config="$E2E_WORK/config"
user_dir "$config"
meminfo="$E2E_WORK/meminfo"
meminfo_saved="$E2E_WORK/meminfo.saved"
archive="$E2E_WORK/archive" # mem.log's rotated and deleted lines, kept
mkdir -p "$archive"
windows="$E2E_WORK/refusals" # "FROM TO": tick numbers while writes were refused
: >"$windows"
samples="$E2E_WORK/samples" # "SECONDS ANON_KB DESCRIPTORS COUNTERS THREADS"
: >"$samples"
TOTAL_KB=2097152
fake_meminfo "$meminfo" "$TOTAL_KB" 1048576
chmod 644 "$meminfo"

# Gives FILE the text of SOURCE keeping its inode (the bind mount stays on
# it), so that no read in between finds it empty unless SOURCE is.
rewrite_in_place() {
  dd if="$1" of="$2" bs=64k conv=notrunc status=none && truncate -s "$(stat -c %s "$1")" "$2"
}
as_user() { setpriv --reuid="$FAULT_UID" --regid="$FAULT_GID" --clear-groups "$@"; }

# --- the state the scheduler keeps ------------------------------------------
FULL=0      # the file system filled
READONLY=0  # the current mem.log made read-only
COUNTERS=good
LOGGING=1
REFUSING=0
refused_from=0
ARCHIVED=0
WIN=""

# The spans of refused writes in ticks: the ticks of a span (and the one in
# flight when it ends) may fail.
refusal_clock() { tick_count; }
refusal_ended() { echo "$1 $2" >>"$windows"; }

chaos_state() {
  echo "program: $(program_running && echo "running, pid $PROG_PID" || echo ended)"
  echo "error boxes open: $(error_box_count); reports shown: $(reports_shown)"
  echo "icons docked: $(tray_icon_count); host: $HOST, tray host pid: ${DESKTOP_TRAY_PID:-none}, panel pid: ${PANEL_PID:-none}"
  echo "window shown: $(main_window_shown_of "$PROG_PID" && echo yes || echo no)" \
    "at $(window_rect "$(main_window_of "$PROG_PID")" 2>/dev/null)"
  local box
  for box in $(titled_windows); do echo "error box at $(window_rect "$box")"; done
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null)
  echo "the focus: window $focus [$(xdotool getwindowname "$focus" 2>/dev/null)]"
  echo "the program's windows shown: $(for box in $(xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null); do
    printf '%s [%s] ' "$box" "$(xdotool getwindowname "$box" 2>/dev/null)"
  done)"
  echo "file system full: $FULL; mem.log read-only: $READONLY; counters: $COUNTERS; logging: $LOGGING"
  echo "screen: $(screen_size); time zone: $ZONE"
  [[ -s "$E2E_WORK/bus_peer.log" ]] && echo "the bus peer's last calls:" && tail -n 3 "$E2E_WORK/bus_peer.log"
  echo "ticks: $(tick_count); logged ok: $(log_ok_count "$PROG_TRACE"); failed: $(log_failed_count "$PROG_TRACE")"
  echo "latest tick: $(last_tick)"
  echo "latest report: $(last_report)"
  echo "free on the file system: $(stat -f -c '%a blocks of %S bytes' "$fs/" 2>/dev/null)"
  echo "last samples (s anon_kB fds counters threads):"
  tail -n 3 "$samples" | sed 's/^/  /'
  if [[ $HOST != trayer ]]; then
    local sni="$here/../linux/desktops/sni_host.py" name
    echo "the watcher: a host registered: $(/usr/bin/python3 "$sni" host 2>&1);" \
      "items: $(/usr/bin/python3 "$sni" items 2>&1 | paste -sd' ');" \
      "the program's connection: ${PROG_CONNECTION:-not looked up}"
    for name in "${!LEVEL_COLOUR[@]}"; do
      echo "the bar's last picture, $name: $(/usr/bin/python3 "$here/../linux/desktops/colour_spot.py" \
        "$E2E_WORK/bar.png" "${LEVEL_COLOUR[$name]#\#}" 24 2>&1)"
    done
    # CHAOS_KEEP: a folder where the pictures and the panel's settings are
    # kept for a look afterwards.
    if [[ -n ${CHAOS_KEEP:-} ]] && mkdir -p "$CHAOS_KEEP"; then
      cp "$E2E_WORK/panel.png" "$E2E_WORK/bar.png" "$CHAOS_KEEP/" 2>/dev/null
      screenshot "$CHAOS_KEEP/now.png"
      cp -r "$CHAOS_ROOT/config" "$CHAOS_KEEP/config" 2>/dev/null
      cp -r "$CHAOS_ROOT/home/.config" "$CHAOS_KEEP/home-config" 2>/dev/null
      xwininfo -root -tree >"$CHAOS_KEEP/windows.txt" 2>&1
      echo "kept in $CHAOS_KEEP: the pictures and the panel's settings"
    fi
  fi
}

# --- what is watched between steps ------------------------------------------
at_most_one_box() { test "$(error_box_count)" -le 1; }
anon_kb() { awk '/^RssAnon:/ { print $2 }' "/proc/$1/status"; }
threads() { awk '/^Threads:/ { print $2 }' "/proc/$1/status"; }
sample() { echo "$(chaos_elapsed) $(anon_kb "$PROG_PID") $(fd_count "$PROG_PID") $(counters_state) $(threads "$PROG_PID")"; }
next_sample=0
# The program keeps /proc/meminfo open between ticks and lets it go when it
# cannot read it: the descriptors are compared only where the counters
# were readable, a second after any change to them.
counters_changed=0
counters_state() {
  if [[ $COUNTERS == good ]] && (($(chaos_elapsed) - counters_changed >= 2)); then
    echo read
  else
    echo unread
  fi
}
# What each descriptor is, for the report when their number changes.
fd_names() {
  local fd
  for fd in /proc/"$PROG_PID"/fd/*; do
    printf '%s %s\n' "${fd##*/}" "$(readlink "$fd" 2>/dev/null)"
  done | sort -n
}
# The screen's "WIDTH HEIGHT" now.
screen_size() { xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }'; }
# The shown window lies on the screen: the middle of its client area does,
# as the program keeps it (a window dragged partly off stays where it is;
# a hidden one passes).
window_on_screen() {
  local win x y w h sw sh
  win=$(main_window_of "$PROG_PID")
  window_visible "$win" || return 0
  read -r x y w h < <(window_rect "$win") || return 0 # hidden meanwhile
  read -r sw sh < <(screen_size) || return 1
  ((x + w / 2 >= 0 && y + h / 2 >= 0 && x + w / 2 < sw && y + h / 2 < sh))
}
# The shown window's name is the caption of the latest tick that showed
# figures, or of the one before: the program traces a tick before it
# shows it, so the window may be taking the latest's at the moment it is
# read (the trace read after the name). While the counters are unreadable
# the window keeps the last.
latest_captions() { grep -o ' caption=\[[^]]*\]' "$PROG_TRACE" | tail -n 2 | sed 's/^ caption=\[\(.*\)\]$/\1/'; }
window_shows_latest() {
  local win name
  win=$(main_window_of "$PROG_PID")
  window_visible "$win" || return 0
  name=$(xdotool getwindowname "$win" 2>/dev/null) || return 0 # hidden meanwhile
  grep -qxF -- "$name" <(latest_captions) && return 0
  window_visible "$win" || return 0
  echo "the window reads [$name], the latest ticks [$(latest_captions | paste -sd'|')]" >&2
  return 1
}
# The figures the shown window shows, read as a screen reader reads them
# (through AT-SPI: no pixels, so no fonts): Label1's free kB and MB, the
# three gauges' values and whether the warning shows, against the ticks
# traced from the latest when the read begins to the latest when it ends
# (the trace read after the tree). A tick may land in the middle of a
# read, so each figure is one of those ticks'; mostly there is one.
atspi() { timeout 20 /usr/bin/python3 "$here/../linux/e2e/atspi.py" "$@"; }
window_figures() {
  grep -E '^(label\|Felhasználható fizikai memória: [0-9]|progress bar\|(Felhasználható fizikai memória:|Minimum|Maximum)\|)' <<<"$1"
  grep -qxF 'label|Figyelem! Nagyon alacsony érték!|||' <<<"$1" && echo "warning shown" || echo "warning hidden"
}
tick_figures() {
  grep '^pirkamero: tick:' "$PROG_TRACE" | sed -n "$1,$2p" | sed -n \
    's/.* gauges=\([0-9]*\)\/\([0-9]*\)\/\([0-9]*\) .* label7=\([a-z]*\) label1=\[\([^]]*\)\] .*/label|\5|||\nprogress bar|Felhasználható fizikai memória:|\1|0|100\nprogress bar|Minimum|\2|0|100\nprogress bar|Maximum|\3|0|100\nwarning \4/p'
}
window_figures_latest() {
  local win before tree after shown expected
  win=$(main_window_of "$PROG_PID")
  window_visible "$win" || return 0
  before=$(tick_count)
  tree=$(atspi tree pirkamero 2>&1)
  local rc=$?
  after=$(tick_count)
  window_visible "$win" || return 0 # hidden meanwhile
  if ((rc != 0)); then
    echo "the window's tree does not read ($rc): $tree" >&2
    return 1
  fi
  FIGURES_READ=$((FIGURES_READ + 1))
  shown=$(window_figures "$(sed 's/^ *//' <<<"$tree")")
  expected=$(tick_figures "$before" "$after" | sort -u)
  # One of each: Label1, the three gauges, the warning; each one a tick's.
  if [[ $(cut -d'|' -f1,2 <<<"$shown" | sed 's/^\(label|[^:]*:\).*/\1/' | sort -u | wc -l) -eq 5 &&
    $(wc -l <<<"$shown") -eq 5 ]] && ! grep -vxF -f <(echo "$expected") <<<"$shown" >/dev/null; then
    return 0
  fi
  echo "the window shows:" >&2
  sed 's/^/  /' <<<"$shown" >&2
  echo "ticks $before to $after showed:" >&2
  sed 's/^/  /' <<<"$expected" >&2
  return 1
}
# Watches for MS milliseconds: the process, the boxes, the window, its
# figures once a second, and every 10 s the anonymous memory, the
# descriptors and the threads.
next_figures=0
FIGURES_READ=0 # the reads of a shown window's figures, for the summary
watch_for() {
  local until=$(($(now_ms) + $1))
  while :; do
    chaos_holds "the process runs" program_running
    chaos_holds "at most one error box open" at_most_one_box
    chaos_holds "the shown window lies on the screen" window_on_screen
    chaos_holds "the shown window shows the latest tick's caption" window_shows_latest
    if (($(now_ms) >= next_figures)); then
      chaos_holds "the shown window shows the latest tick's figures" window_figures_latest
      next_figures=$(($(now_ms) + 1000))
    fi
    if (($(chaos_elapsed) >= next_sample)); then
      sample >>"$samples"
      fd_names >"$samples.fds.$(chaos_elapsed)"
      next_sample=$((next_sample + 10))
    fi
    (($(now_ms) < until)) || break
    sleep 0.25
  done
}

# --- the steps ----------------------------------------------------------------
window_shown() { main_window_shown_of "$PROG_PID"; }
# The main window shown, activated and in WIN, cx cy its client's origin.
ensure_window() {
  if ! window_shown; then
    tray_double_click_of "$PROG_PID" || return 1
    wait_until 10 window_shown || return 1
  fi
  WIN=$(main_window_of "$PROG_PID")
  xdotool windowactivate --sync "$WIN" >/dev/null 2>&1
  sleep 0.3
  client_origin
}
click_client() { xdotool mousemove $((cx + $1)) $((cy + $2)) click 1; }

# The docked icon's picture is the pie of the latest tick's level: 40
# pixels of its colour at least, none of the other levels' (the tick read
# before and after the picture, which must agree).
declare -A LEVEL_COLOUR=([green]='#00FF00' [yellow]='#FFFF00' [red]='#FF0000')
# The level the tray icon shows: the latest tick's that got past the log
# (a tick whose write failed leaves the icon and its tip as they were; the
# trace gives such a tick no caption).
tick_level() {
  grep '^pirkamero: tick:.* caption=\[' "$PROG_TRACE" | tail -n 1 | sed -n 's/.* level=\([a-z]*\) .*/\1/p'
}
icon_at_latest_level() {
  local level after name n
  icon_docked "$PROG_PID" || return 1
  level=$(tick_level)
  [[ -n ${LEVEL_COLOUR[$level]+set} ]] || return 1
  screenshot "$E2E_WORK/icon.png" || return 1
  after=$(tick_level)
  [[ "$after" == "$level" ]] || return 1
  local xy
  xy=$(tray_icon_xy_of "$PROG_PID") || return 1
  set -- $xy
  for name in "${!LEVEL_COLOUR[@]}"; do
    n=$(count_colour "$E2E_WORK/icon.png" $(($1 - 11)) $(($2 - 11)) 22 22 "${LEVEL_COLOUR[$name]}")
    if [[ $name == "$level" ]]; then ((n >= 40)) || return 1; else ((n == 0)) || return 1; fi
  done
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
  tray_start || chaos_broken "the tray host starts again (harness)"
  chaos_holds "the icon is back within 10 s of a host restart, at the latest tick's level" \
    wait_until 10 icon_at_latest_level
  chaos_holds "exactly one icon docked" test "$(tray_icon_count)" -eq 1
}

# The screen: Xvfb grows no larger than it started (SCREEN), but RandR
# takes it down to any mode added to its one output and back.
SCREEN=1280x1024
SMALLER=(1024x768 800x600 640x480)
randr_modes() {
  local mode
  for mode in "${SMALLER[@]}"; do
    xrandr --newmode "$mode" 0 "${mode%x*}" 0 0 0 "${mode#*x}" 0 0 0 2>/dev/null
    xrandr --addmode screen "$mode" || return 1
  done
}
randr_to() { xrandr --output screen --mode "$1" --fb "$1" && test "$(screen_size)" = "${1/x/ }"; }
step_randr() {
  chaos_draw ${#SMALLER[@]}
  local mode=${SMALLER[CHAOS_DRAW]} edge x y w h
  ensure_window || chaos_broken "the icon shows the window"
  read -r x y w h < <(window_rect "$WIN")
  # Near the right or the bottom edge, or both, of the large screen: off
  # the smaller one.
  chaos_draw 3
  edge=$CHAOS_DRAW
  chaos_draw 40
  ((edge != 1)) && x=$((${SCREEN%x*} - w - 10 - CHAOS_DRAW))
  ((edge != 0)) && y=$((${SCREEN#*x} - h - 40 - CHAOS_DRAW))
  xdotool windowmove --sync "$WIN" "$x" "$y" >/dev/null 2>&1
  sleep 0.3
  read -r x y _ < <(window_rect "$WIN")
  chaos_draw_ms 300 3000
  chaos_step randr "screen to $mode for $CHAOS_DRAW ms, the window at $x,$y"
  chaos_holds "the screen takes $mode (harness)" randr_to "$mode"
  chaos_holds "the shown window is back on the smaller screen within 5 s" \
    wait_until 5 window_on_screen
  watch_for "$CHAOS_DRAW"
  chaos_holds "the screen takes $SCREEN again (harness)" randr_to "$SCREEN"
  chaos_holds "the icon stays through a screen change, at the latest tick's level" \
    wait_until 10 icon_at_latest_level
}

# The time zone: the program reads /etc/localtime again when it changed,
# so another zone's file is bound over it in the program's namespace (its
# root entered too: a path means there what it means to the program).
# Each change is kept as "TICKS_BEFORE TICKS_AFTER OFFSET_S ZONE": the
# ticks between the two counts (and the one in flight) may be in either.
# "local" is the machine's own zone, the file bound over taken away.
ZONES=(local Europe/Budapest Asia/Kolkata America/New_York Pacific/Chatham)
ZONE=local
zone_date() { if [[ $1 == local ]]; then env -u TZ date "$2"; else TZ=$1 date "$2"; fi; }
zone_offset() { # ZONE: seconds east of UTC now
  local z
  z=$(zone_date "$1" +%z)
  echo $((${z:0:1}1 * (10#${z:1:2} * 3600 + 10#${z:3:2} * 60)))
}
zones="$E2E_WORK/zones"
in_program_ns() { nsenter -t "$PROG_PID" -m -r -- sh -c "$1"; }
seconds_of() { # HH:MM:SS
  local t=(${1//:/ })
  echo $((10#${t[0]} * 3600 + 10#${t[1]} * 60 + 10#${t[2]}))
}
# The latest line of mem.log reads the time of ZONE now, within 3 s.
latest_line_in_zone() {
  local line now
  line=$(tail -n 1 "$log" 2>/dev/null | cut -d' ' -f1)
  [[ "$line" =~ ^[0-9]{1,2}:[0-9]{2}:[0-9]{2}$ ]] || return 1
  now=$(zone_date "$1" +%T)
  local d=$((($(seconds_of "$now") - $(seconds_of "$line") + 86400) % 86400))
  ((d <= 3 || d >= 86397))
}
writes_accepted() { ((LOGGING && !FULL && !READONLY)) && [[ $COUNTERS == good ]]; }
step_time_zone() {
  local zone before
  chaos_draw $((${#ZONES[@]} - 1))
  zone=${ZONES[CHAOS_DRAW]}
  [[ $zone == "$ZONE" ]] && zone=${ZONES[-1]}
  chaos_step time_zone "$ZONE to $zone ($(zone_offset "$zone") s)"
  before=$(tick_count)
  # /etc/localtime may be a link: the mount lands on the file it names.
  chaos_holds "the program's /etc/localtime takes $zone (harness)" in_program_ns \
    "umount /etc/localtime 2>/dev/null; test '$zone' = local || mount --bind /usr/share/zoneinfo/$zone /etc/localtime"
  echo "$before $(tick_count) $(zone_offset "$zone") $zone" >>"$zones"
  ZONE=$zone
  if writes_accepted; then
    chaos_holds "the next lines are written in the new zone" wait_until 3 latest_line_in_zone "$zone"
  fi
}

# The hosts taken in turn: trayer (XEmbed) and the panels installed here
# (StatusNotifierItem). xfce4-panel and lxqt-panel bring their own watcher;
# plasmashell's is a module of kded, another process, started for its turn
# and stopped after it. A panel that is slow to come up is the run's
# trouble, noted and passed over; the icon missing 10 s after the panel's
# host is up is the program's.
PANELS=()
command -v xfce4-panel >/dev/null && PANELS+=(xfce4-panel)
command -v lxqt-panel >/dev/null && PANELS+=(lxqt-panel)
kded=kded5
command -v kded6 >/dev/null && kded=kded6
command -v plasmashell >/dev/null && command -v "$kded" >/dev/null && PANELS+=(plasmashell)
PANEL_PID=""
KDED_PID=""
WATCHER=""
HOST=trayer
panel_host_up() { [[ $(/usr/bin/python3 "$here/../linux/desktops/sni_host.py" host 2>/dev/null) == true ]]; }
# PANEL_PID is the panel's own process (a command, not a subshell, is
# put in the background).
panel_start() {
  local -a run=(env HOME="$CHAOS_ROOT/home")
  case $1 in
    xfce4-panel) run+=(NO_AT_BRIDGE=1 xfce4-panel) ;;
    lxqt-panel) run+=(XDG_CURRENT_DESKTOP=LXQt XDG_CONFIG_DIRS=/etc/xdg:/usr/share lxqt-panel) ;;
    plasmashell)
      run+=("${PLASMA_ENV[@]}" plasmashell)
      kded_start || return 1
      ;;
  esac
  "${run[@]}" >>"$E2E_WORK/$1.log" 2>&1 &
  PANEL_PID=$!
}
# What a Plasma log-on gives kded, plasmashell and the services the bus
# starts for them (kglobalaccel, the activity manager).
PLASMA_ENV=(XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=${kded#kded}
  QT_QUICK_BACKEND=software)
bus_name_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | awk '/uint32/ { print $2 }'
}
watcher_owned() { test -n "$(bus_name_pid org.kde.StatusNotifierWatcher)"; }
kded_running() { test -n "$(bus_name_pid "org.kde.$kded")"; }
# kded may fork: its process is the one that owns its name. Its watcher
# module is asked for, as a log-on loads it; WATCHER is the process that
# owns the watcher's name.
kded_start() {
  env HOME="$CHAOS_ROOT/home" "${PLASMA_ENV[@]}" dbus-update-activation-environment \
    DISPLAY HOME XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION QT_QUICK_BACKEND 2>/dev/null
  env HOME="$CHAOS_ROOT/home" "${PLASMA_ENV[@]}" "$kded" >>"$E2E_WORK/$kded.log" 2>&1 &
  KDED_PID=$!
  wait_until 30 kded_running || return 1
  KDED_PID=$(bus_name_pid "org.kde.$kded")
  dbus-send --session --print-reply --dest="org.kde.$kded" /kded "org.kde.$kded.loadModule" \
    string:statusnotifierwatcher >/dev/null || return 1
  wait_until 10 watcher_owned || return 1
  WATCHER=$(bus_name_pid org.kde.StatusNotifierWatcher)
}
# The program's item is among the watcher's: by its connection, or by the
# name it may own for the item.
PROG_CONNECTION=""
program_item_registered() {
  [[ -n $PROG_CONNECTION ]] || PROG_CONNECTION=$(/usr/bin/python3 "$here/bus_peer.py" "$PROG_PID" --names) ||
    return 1
  /usr/bin/python3 "$here/../linux/desktops/sni_host.py" items 2>/dev/null |
    grep -q -e "^$PROG_CONNECTION/" -e "-$PROG_PID-"
}
panel_item_back() { program_item_registered && panel_icon_at_latest_level; }
kded_ended() { ! kill -0 "$KDED_PID" 2>/dev/null; }
# SIGNAL: kded stopped by it (SIGTERM, or SIGKILL); it is not our child
# when it forked, so it is waited for by its process id.
kded_stop() {
  [[ -n "$KDED_PID" ]] || return 0
  kill "-$1" "$KDED_PID" 2>/dev/null
  wait_until 5 kded_ended || kill -9 "$KDED_PID" 2>/dev/null
  wait_until 5 kded_ended
  wait "$KDED_PID" 2>/dev/null
  KDED_PID=""
  WATCHER=""
}
# Ended: gone, or a zombie waiting for the wait below.
panel_ended() {
  local state
  state=$(awk '/^State:/ { print $2 }' "/proc/$PANEL_PID/status" 2>/dev/null)
  [[ -z $state || $state == Z ]]
}
# A panel that catches SIGTERM and does not end (its display gone at the
# clean-up) is killed after 5 s.
panel_stop() {
  [[ -n "$PANEL_PID" ]] || return 0
  kill "$PANEL_PID" 2>/dev/null
  wait_until 5 panel_ended || kill -9 "$PANEL_PID" 2>/dev/null
  wait "$PANEL_PID" 2>/dev/null
  PANEL_PID=""
  kded_stop TERM
}
scenario_on_exit panel_stop
# The icon on the panel's bar (the screen's bottom 48 rows) in the colour of
# the latest tick's level (the tick read before and after the picture).
panel_icon_at_latest_level() {
  local level after sw sh spot
  level=$(tick_level)
  [[ -n ${LEVEL_COLOUR[$level]+set} ]] || return 1
  read -r sw sh < <(screen_size)
  screenshot "$E2E_WORK/panel.png" || return 1
  after=$(tick_level)
  [[ "$after" == "$level" ]] || return 1
  convert "$E2E_WORK/panel.png" -crop "${sw}x48+0+$((sh - 48))" +repage "$E2E_WORK/bar.png" ||
    return 1
  spot=$(/usr/bin/python3 "$here/../linux/desktops/colour_spot.py" "$E2E_WORK/bar.png" \
    "${LEVEL_COLOUR[$level]#\#}" 24)
  [[ -n "$spot" && $(cut -d' ' -f3 <<<"$spot") -ge 20 ]]
}
step_panel() {
  ((${#PANELS[@]})) || { chaos_step panel "skipped: no panel installed"; return; }
  chaos_draw ${#PANELS[@]}
  local panel=${PANELS[CHAOS_DRAW]} ready
  chaos_draw_ms 2000 10000
  local ms=$CHAOS_DRAW restart=""
  # The watcher apart from the panel is killed now and then in its turn.
  if [[ $panel == plasmashell ]]; then
    chaos_draw 3
    ((CHAOS_DRAW == 1)) && restart=TERM
    ((CHAOS_DRAW == 2)) && restart=KILL
  fi
  chaos_step panel "trayer stopped, $panel for $ms ms${restart:+ (its watcher, $kded, stopped by SIG$restart and started again)}, trayer again"
  tray_stop
  HOST=$panel
  panel_start "$panel" || chaos_broken "$kded starts with its watcher (harness)"
  if wait_until 60 panel_host_up; then
    ready=$(chaos_elapsed)
    chaos_holds "the icon shows on $panel within 10 s of its host, at the latest tick's level" \
      wait_until 10 panel_icon_at_latest_level
    chaos_note "$panel's host up at ${ready}s, the icon on it"
    watch_for "$ms"
    if [[ -n $restart ]]; then
      local owner=$WATCHER
      kded_stop "$restart"
      chaos_holds "the watcher's owner ($owner) is gone (harness)" bash -c "! kill -0 $owner 2>/dev/null"
      watch_for 1000
      chaos_holds "$kded starts again with its watcher (harness)" kded_start
      ready=$(chaos_elapsed)
      chaos_holds "the item registers with the new watcher and its icon is back on $panel within 10 s, at the latest tick's level" \
        wait_until 10 panel_item_back
      chaos_note "the watcher back at ${ready}s (pid $WATCHER), the icon on $panel"
      watch_for 1000
    fi
  else
    chaos_note "$panel's host not up within 60 s: passed over"
  fi
  panel_stop
  HOST=trayer
  tray_start || chaos_broken "the tray host starts again (harness)"
  chaos_holds "the icon is back within 10 s of a host restart, at the latest tick's level" \
    wait_until 10 icon_at_latest_level
  chaos_holds "exactly one icon docked" test "$(tray_icon_count)" -eq 1
}

log="" # set once the program runs: its folder through /proc
log_open_in_program() { ls -l "/proc/$PROG_PID/fd" 2>/dev/null | grep -q '/mem\.log'; }
new_log() { as_user sh -c 'set -C; : >"$1"' sh "$log"; }
release_program() { kill -CONT "$PROG_PID"; }
step_counters() {
  counters_changed=$(chaos_elapsed)
  if [[ $COUNTERS != good ]]; then
    chaos_step counters "readable again (was $COUNTERS)"
    chmod 644 "$meminfo"
    rewrite_in_place "$meminfo_saved" "$meminfo"
    COUNTERS=good
    return
  fi
  cp "$meminfo" "$meminfo_saved"
  chaos_draw 4
  case $CHAOS_DRAW in
    0)
      COUNTERS=empty
      : >"$E2E_WORK/empty"
      rewrite_in_place "$E2E_WORK/empty" "$meminfo"
      ;;
    1)
      COUNTERS=malformed
      printf 'MemTotal:       lots kB\nMemAvailable:   524288 kB\n' >"$E2E_WORK/malformed"
      rewrite_in_place "$E2E_WORK/malformed" "$meminfo"
      ;;
    2)
      # The program keeps the file open while it reads it well: an empty
      # read makes it let go, and its next open is refused.
      COUNTERS=denied
      chmod 600 "$meminfo"
      : >"$E2E_WORK/empty"
      rewrite_in_place "$E2E_WORK/empty" "$meminfo"
      ;;
    3)
      # Not a fault: the figures change (another level, perhaps).
      chaos_draw 100
      local avail=$((TOTAL_KB / 100 * (CHAOS_DRAW + 1)))
      chaos_step counters "figures changed: $avail kB available"
      fake_meminfo "$E2E_WORK/changed" "$TOTAL_KB" "$avail"
      rewrite_in_place "$E2E_WORK/changed" "$meminfo"
      return
      ;;
  esac
  chaos_step counters "unreadable: $COUNTERS"
}
step_window() {
  if window_shown; then
    chaos_step window "hidden (close button)"
    WIN=$(main_window_of "$PROG_PID")
    # Raised first: an error box may lie over its frame.
    xdotool windowactivate --sync "$WIN" >/dev/null 2>&1
    sleep 0.2
    click_close_button "$WIN"
    chaos_holds "the close button hides the window" wait_until 5 window_hidden "$WIN"
  else
    chaos_draw 2
    if ((CHAOS_DRAW)); then
      chaos_step window "shown (double-click on the icon)"
      tray_double_click_of "$PROG_PID"
    else
      chaos_step window "shown (Ablakban)"
      tray_menu_choose_of "$PROG_PID" a
    fi
    chaos_holds "the icon shows the window" wait_until 10 window_shown
  fi
}
step_interval() {
  local keys=(End Prior Next Left Right Up Down)
  chaos_draw 289
  local x=$CHAOS_DRAW
  chaos_draw ${#keys[@]}
  local key=${keys[CHAOS_DRAW]}
  chaos_step interval "TrackBar1 clicked at $x, $key, then Home"
  ensure_window || chaos_broken "the icon shows the window"
  click_client "$x" 160
  sleep 0.2
  xdotool key "$key"
  sleep 0.8
  click_client 2 160
  xdotool key Home
  chaos_holds "TrackBar1 answers (200 ms again)" wait_until 3 label4_is 200
}
step_transparency() {
  local keys=(Home Prior Next Left Right)
  chaos_draw 289
  local x=$CHAOS_DRAW
  chaos_draw ${#keys[@]}
  local key=${keys[CHAOS_DRAW]}
  chaos_step transparency "TrackBar2 clicked at $x, $key, then End"
  ensure_window || chaos_broken "the icon shows the window"
  click_client "$x" 200
  sleep 0.2
  xdotool key "$key"
  sleep 0.8
  xdotool key End
  chaos_holds "TrackBar2 answers (opaque again)" wait_until 3 alpha_is 255
}
# Logging switched: only a tick that read the counters shows which way.
logging_shown() { [[ $COUNTERS != good ]] || wait_until 5 logging_is "$LOGGING"; }
step_logging() {
  chaos_draw 2
  LOGGING=$((!LOGGING))
  if ((CHAOS_DRAW)); then
    chaos_step logging "$( ((LOGGING)) && echo on || echo off) from the box"
    ensure_window || chaos_broken "the icon shows the window"
    click_client 232 136
  else
    chaos_step logging "$( ((LOGGING)) && echo on || echo off) from the menu"
    tray_menu_choose_of "$PROG_PID" n
  fi
  chaos_holds "logging switches" logging_shown
}
step_reset() {
  chaos_step reset "Nulláz"
  ensure_window || chaos_broken "the icon shows the window"
  click_client 144 136
}
about() { xdotool search --onlyvisible --name '^Névjegy$' 2>/dev/null | head -n 1; }
help_box() { xdotool search --onlyvisible --name '^Information$' 2>/dev/null | head -n 1; }
shown() { test -n "$("$1")"; }
# return_in FIND: Return in the window FIND finds, once it has the focus (a
# box that opens meanwhile takes it: then again), and that window gone.
return_in() {
  local w
  w=$("$1")
  [[ -n $w ]] || return 0
  focus_on "$w" || return 1
  xdotool key Return
  wait_until 2 gone "$1"
}
gone() { test -z "$("$1")"; }
step_about_help() {
  chaos_draw 2
  local key=n find=about what="the About window"
  ((CHAOS_DRAW)) && key=s find=help_box what="the help message"
  chaos_step about_help "$what opened and closed"
  ensure_window || chaos_broken "the icon shows the window"
  chaos_holds "Alt+S opens the menu bar's menu" wait_until 12 menu_bar_choose --in "$WIN" "$key"
  chaos_holds "$what opens" wait_until 5 shown "$find"
  chaos_holds "$what closes" wait_until 10 return_in "$find"
}
step_close_box() {
  chaos_step close_box "OK on the error box ($(last_report | sed 's/^pirkamero: error: //'))"
  chaos_holds "every error box can be closed" close_error_box
}

# A peer on the bus sends the item and the menu a drawn few malformed
# calls: each is refused, and the program runs on with its icon as it was.
step_bus_peer() {
  chaos_draw 1000000
  local draw=$CHAOS_DRAW
  chaos_draw_ms 4 40
  chaos_step bus_peer "$CHAOS_DRAW malformed calls (their draw: $draw)"
  chaos_holds "every malformed call is refused" \
    /usr/bin/python3 "$here/bus_peer.py" "$PROG_PID" "$draw" "$CHAOS_DRAW" >"$E2E_WORK/bus_peer.log" 2>&1
  chaos_holds "the process runs" program_running
  chaos_holds "the icon as it was after the bus peer's calls, at the latest tick's level" \
    wait_until 3 icon_at_latest_level
  chaos_holds "exactly one icon docked" test "$(tray_icon_count)" -eq 1
}

# A burst of large calls (strings of 1 MiB, arrays of 200,000 ids), each
# refused; what the program took in to read them it gives back: its
# anonymous memory is within 256 kB of where it was before.
step_bus_burst() {
  local before after
  before=$(bus_anon_kb "$PROG_PID")
  chaos_step bus_burst "64 strings of 1 MiB and 16 arrays of 200,000 ids (anonymous memory $before kB)"
  chaos_holds "every large call is refused" bus_burst "$PROG_PID" 1 >"$E2E_WORK/bus_burst.log" 2>&1
  after=$(bus_anon_kb "$PROG_PID")
  chaos_note "anonymous memory after the burst: $after kB"
  chaos_holds "a burst of large calls leaves the anonymous memory within 256 kB of before" \
    test "${after:-0}" -le $((${before:-0} + 256))
  chaos_holds "the process runs" program_running
}

# The kinds and their weights; closing a box is likelier while one is open.
KINDS=(tray_restart log_rotate log_delete log_mode disk counters window interval transparency
  logging reset about_help randr time_zone bus_peer bus_burst panel)
WEIGHTS=(3 3 2 3 3 3 3 2 2 3 1 1 2 2 2 1 2)

# --- the run ------------------------------------------------------------------
chaos_seed "$seed"
echo "  seed: $seed, $minutes min"
echo "  panels besides trayer: ${PANELS[*]:-none}"
start_desktop --screen "$SCREEN" || exit 1
require "RandR takes the screen to smaller sizes" randr_modes
# The accessibility bus, as a desktop session starts it (the launcher,
# found on the session bus), so that the program speaks AT-SPI and its
# window's figures read as a screen reader reads them. The launcher puts
# the bus's socket in the runtime folder's at-spi/, which it makes private:
# one made beforehand, open to the program's user, and the rules above
# bound over the launcher's in a mount namespace of its own.
a11y_rules=/usr/share/defaults/at-spi2/accessibility.conf
[[ -e /etc/at-spi2/accessibility.conf ]] && a11y_rules=/etc/at-spi2/accessibility.conf
mkdir -p "$CHAOS_ROOT/runtime/at-spi"
chmod 755 "$CHAOS_ROOT/runtime" "$CHAOS_ROOT/runtime/at-spi"
XDG_RUNTIME_DIR="$CHAOS_ROOT/runtime" unshare -m sh -c \
  'mount --bind "$1" "$2" && exec /usr/libexec/at-spi-bus-launcher --launch-immediately' \
  sh "$CHAOS_ROOT/a11y.conf" "$a11y_rules" >"$E2E_WORK/a11y.log" 2>&1 &
A11Y_PID=$!
scenario_on_exit 'kill $A11Y_PID 2>/dev/null'
a11y_bus_up() { compgen -G "$CHAOS_ROOT/runtime/at-spi/bus*" >/dev/null; }
require "the accessibility bus starts" wait_until 10 a11y_bus_up
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  require "program starts on a 4 MB file system over a fake meminfo" \
  launch_program "$home" --user --config "$config" --ns \
  "mount -t tmpfs -o size=4m,mode=0755,uid=$FAULT_UID,gid=$FAULT_GID tmpfs \"\$PWD\" && cd \"\$PWD\" && mount --bind '$meminfo' /proc/meminfo"
fs="/proc/$PROG_PID/cwd"
log="$fs/mem.log"
require "its working folder is the small file system" test "$(stat -f -c %T "$fs/")" = tmpfs
require "the icon docks" wait_until 10 icon_docked "$PROG_PID"
require "TrackBar1 to 200 ms" fast_interval_of "$PROG_PID" "$PROG_TRACE"
require "logging on" set_logging 1
require "the program is on the accessibility bus" wait_until 10 atspi tree pirkamero
require "the program is on the session bus" bash -c "/usr/bin/python3 '$here/bus_peer.py' $PROG_PID --names >/dev/null"
echo "0 0 $(zone_offset "$ZONE") $ZONE" >"$zones"
chaos_seed "$seed" # the clock of the steps starts here

duration=$((minutes * 60))
chaos_steps "$duration" error_box_open

# Every fault cleared, every box closed; logging resumes.
chaos_note "the end: every fault cleared"
((FULL)) && step_disk
((READONLY)) && step_log_mode
[[ $COUNTERS != good ]] && step_counters
if ((!LOGGING)); then step_logging; fi
watch_for 1500
while error_box_open; do step_close_box; done
traced=$(wc -l <"$PROG_TRACE")
chaos_holds "logging resumes once every fault is cleared" \
  wait_until 5 bash -c "tail -n +$((traced + 1)) '$PROG_TRACE' | grep -q ' log=ok\$'"
chaos_holds "the lines are in the zone last set ($ZONE)" wait_until 3 latest_line_in_zone "$ZONE"
watch_for 1000
chaos_note "the shown window's figures read and compared $FIGURES_READ times"
chaos_holds "at most one error box open" at_most_one_box
close_error_box 2>/dev/null
# Logging off through the menu, so that the file holds what it will hold.
LOGGING=0
tray_menu_choose_of "$PROG_PID" n
chaos_holds "logging switches" wait_until 5 logging_is 0
sleep 0.5
[[ -f "$log" ]] && cp "$log" "$archive/final"
sample >>"$samples"

tray_menu_choose_of "$PROG_PID" k
check "\"Kilép\" ends the program" await_exit 10
check "with exit code 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0

# --- what the files hold against the trace -------------------------------------
files=("$archive"/*)
written=$(log_ok_count "$PROG_TRACE")
failed=$(log_failed_count "$PROG_TRACE")
lines=0
bad=""
torn=""
for f in "${files[@]}"; do
  lines=$((lines + $(log_line_count "$f")))
  bad+=$(malformed_lines "$f" | head -n 3)
  ends_with_line_end "$f" || torn+=" $(basename "$f")"
done
echo "  $(tick_count) ticks, $written logged, $failed refused; $lines lines in ${#files[@]} files"
check "every line whole and well formed${bad:+ (not: $bad)}" test -z "$bad"
check "every file ends with a line end${torn:+ (not:$torn)}" test -z "$torn"
check "one line for each tick logged, none lost or doubled ($lines lines, $written ticks)" \
  test "$lines" -eq "$written"
# In order: the times, each taken back to UTC by the zone of its tick,
# never go back, through the rotated files and the last. The lines are the
# ticks logged, one for one and in order: line n is the n-th "log=ok" tick,
# and a tick during a zone change may be in the zone before or after.
order=$(cat "${files[@]}" | awk 'FILENAME == ARGV[1] { from[++n] = $1; to[n] = $2; off[n] = $3; next }
  FILENAME == ARGV[2] { if ($0 ~ /^pirkamero: tick:/) { i++; if ($0 ~ / log=ok$/) ok[++m] = i }; next }
  { j++; split($1, t, ":"); s = t[1] * 3600 + t[2] * 60 + t[3]; i = ok[j]
    was = 0; now = 0
    for (k = 1; k <= n; k++) { if (i > from[k]) { was = now; now = off[k] } }
    u = (s - now + 86400) % 86400
    for (k = 1; k <= n; k++) if (i > from[k] && i <= to[k] + 1) {
      v = (s - was + 86400) % 86400
      if (j > 1 && (u < last || v >= last && v - last < u - last)) u = v }
    # A line after midnight reads less than the one before it: a step back
    # of more than half a day is that, as a run lasts hours.
    if (j > 1 && u < last && last - u < 43200) { print j ": " $1 " (tick " i ") after " prev; exit }
    last = u; prev = $1 }' "$zones" "$PROG_TRACE" -)
check "the lines in order${order:+ (not: line $order)}" test -z "$order"
# A refused write only while writes were refused, or on the tick in flight
# when that ended.
stray=$(awk 'NR == FNR { from[NR] = $1; to[NR] = $2; n = NR; next }
  /^pirkamero: tick:/ { i++
    if ($0 ~ / log=failed$/) { ok = 0
      for (k = 1; k <= n; k++) if (i > from[k] && i <= to[k] + 1) ok = 1
      if (!ok) { print "tick " i; exit } } }' "$windows" "$PROG_TRACE")
check "no write refused while the file system took writes${stray:+ (not: $stray)}" test -z "$stray"

# --- the footprint --------------------------------------------------------------
echo "  samples (s, anonymous kB, descriptors, counters read or not, threads):"
awk '{ row = row (row == "" ? "" : "; ") $0 }
  NR % 6 == 0 { print "    " row; row = "" } END { if (row != "") print "    " row }' "$samples"
settle=$((duration / 2 < 60 ? duration / 2 : 60))
read -r first_anon first_fd < <(awk '{ print $2, $3; exit }' "$samples")
read -r base_anon < <(awk -v s="$settle" '$1 >= s { print $2; exit }' "$samples")
read -r base_fd < <(awk -v s="$settle" '$1 >= s && $4 == "read" { print $3; exit }' "$samples")
read -r top_anon end_anon < <(awk -v s="$settle" '$1 >= s { if ($2 > r) r = $2; e = $2 }
  END { print r, e }' "$samples")
read -r top_fd low_fd end_fd < <(awk -v s="$settle" '$1 >= s && $4 == "read" {
    if ($3 > f) f = $3; if (l == "" || $3 < l) l = $3; e = $3 } END { print f, l, e }' "$samples")
echo "  anonymous memory: $first_anon kB at the start, $base_anon kB at $settle s, at most $top_anon, $end_anon kB at the end"
echo "  descriptors (counters read): $first_fd at the start, $base_fd from $settle s, $low_fd..$top_fd after, $end_fd at the end"
check "anonymous memory flat after $settle s (from $base_anon kB, at most $top_anon kB)" \
  test -n "$base_anon" -a $((top_anon - base_anon)) -le 1024
# The descriptors that were not there at every sample.
varying=$(cat "$samples".fds.* | sed 's/^[0-9]* //' | sort | uniq -c |
  awk -v n="$(ls "$samples".fds.* | wc -l)" '$1 < n { $1 = ""; printf "%s;", $0 }')
[[ -z "$varying" ]] || echo "  descriptors there at some samples only:$varying"
check "descriptors flat after $settle s ($low_fd..$top_fd, $base_fd at $settle s)" \
  test -n "$base_fd" -a "$top_fd" -eq "$base_fd" -a "$low_fd" -eq "$base_fd"
read -r first_threads < <(awk '{ print $5; exit }' "$samples")
read -r base_threads low_threads top_threads end_threads < <(awk -v s="$settle" '$1 >= s {
    if (b == "") b = $5; if ($5 > t) t = $5; if (l == "" || $5 < l) l = $5; e = $5 }
  END { print b, l, t, e }' "$samples")
echo "  threads: $first_threads at the start, $base_threads at $settle s, $low_threads..$top_threads after, $end_threads at the end"
check "threads flat after $settle s ($low_threads..$top_threads, $base_threads at $settle s)" \
  test -n "$base_threads" -a "$top_threads" -eq "$base_threads" -a "$low_threads" -eq "$base_threads"
chaos_summary
echo "  seed: $seed"
scenario_end
