#!/usr/bin/env bash
# Measures both editions against their baselines, and the Linux edition
# against four peers, side by side in one run; prints one line per figure at
# the end:
#   name  value  ratio  target  met|NOT met
# then the footprint of every program measured (RSS, PSS, USS, CPU).
# Benchmarks never decide whether the tests pass.
#
# The Linux edition is measured with two font sets, the machine's own and a
# desktop's (bench/desktop_fonts.sh), each in a window of its own.
#
# Environment: BENCH_SECONDS (default 60) is the footprint window: CPU and
# the growth of memory are measured over it, after 10 s of settling (1800 s
# gives 9,000 ticks at 200 ms); the desktop's font set, measured for memory
# only, takes at most 60 s of it. BENCH_STARTS (default 5) is the number of
# start-to-icon runs of each program; BENCH_PARTS (default
# "core linux windows scale") which parts run.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
window=${BENCH_SECONDS:-60}
starts=${BENCH_STARTS:-5}
early=10  # seconds of settling before the window
font_window=$((window < 60 ? window : 60))
parts=" ${BENCH_PARTS:-core linux windows scale} "
part() { [[ "$parts" == *" $1 "* ]]; }

bash scripts/deps.sh core linux desktop windows bench || exit 1

echo "== build"
cmake -S . -B build/bench-linux -DCMAKE_BUILD_TYPE=Release -DPIRKAMERO_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null || exit 1
cmake --build build/bench-linux -j2 --target core_bench qt_tray_floor pirkamero || exit 1
cmake -S . -B build/bench-windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DPIRKAMERO_BENCH=ON -DBUILD_TESTING=ON >/dev/null || exit 1
# winprobe finds the tray icon's live spot under Wine.
cmake --build build/bench-windows -j2 --target pirkamero win32_tray_floor winprobe || exit 1

source bench/measure_process.sh
source bench/desktop_fonts.sh

work=$(mktemp -d /tmp/pirkamero-bench.XXXXXX)
pids=()
wine_prefix="$work/prefix"
# The desktop harness, sourced once: sourcing it again would forget the
# desktop it started. Through the Windows edition's driver, which brings
# the harness along.
export WINEPREFIX="$wine_prefix"
export PIRKAMERO_EXE="$root/build/bench-windows/src/win/pirkamero.exe"
export WINPROBE_EXE="$root/build/bench-windows/tests/win/winprobe.exe"
source tests/e2e/windows_driver.sh
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  local prefix
  for prefix in "$wine_prefix" "$work"/prefix-dpi*; do
    [[ -d "$prefix" ]] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  done
  desktop_stop
  rm -rf "$work"
}
trap cleanup EXIT

report=()
footprint=()
declare -A setting  # how each program measured is set up, for the table
# figure NAME VALUE RATIO OP TARGET: OP is "<=" or "flat"
figure() {
  local name=$1 value=$2 ratio=$3 op=$4 target=$5 met
  if [[ "$target" == "-" ]]; then
    met="(no target)"
  else
    met=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r != "" && r + 0 <= t + 0) ? "met" : "NOT met" }')
  fi
  report+=("$(printf '%-56s %14s %9s %4s %-6s %s' "$name" "$value" "$ratio" "$op" "$target" "$met")")
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print ""; else printf "%.3f", a / b }'; }

# Starts a command in a folder of its own; sets $started to its pid.
start_in() {
  local dir=$1
  shift
  mkdir -p "$dir"
  (cd "$dir" && exec "$@") >"$dir/out.txt" 2>&1 &
  started=$!
  pids+=("$started")
}

# Shows the program's window from the tray, moves the interval slider to its
# first position (200 ms) with the keyboard, checks the rate through the
# log, and hides the window again. $2 double-clicks the tray icon, $3 gives
# the slider the focus, $4 chooses "Naplózás" in the tray menu (the editions
# differ under Wine, see tests/e2e/windows_driver.sh).
set_interval_200ms() {
  local dir=$1 show=$2 focus_slider=$3 toggle_log=$4 win lines0 lines1 rate
  "$show" || return 1
  wait_until 20 bash -c "xdotool search --onlyvisible --name 'szabad\$' | grep -q ." || return 1
  win=$(xdotool search --onlyvisible --name 'szabad$' | head -n 1)
  "$focus_slider" "$win" || return 1
  xdotool key Home
  sleep 0.5
  "$toggle_log" || return 1
  sleep 1
  lines0=$(wc -l <"$dir/mem.log" 2>/dev/null || echo 0)
  sleep 4
  lines1=$(wc -l <"$dir/mem.log" 2>/dev/null || echo 0)
  "$toggle_log" || return 1
  xdotool windowactivate --sync "$win" key alt+F4
  wait_until 10 bash -c "! xdotool search --onlyvisible --name 'szabad\$' | grep -q ." || return 1
  rate=$(awk -v a="$lines0" -v b="$lines1" 'BEGIN { printf "%.1f", (b - a) / 4 }')
  echo "   ticks per second at the lowest position: $rate"
  # Five a second is 200 ms; anything else means the slider did not move.
  awk -v r="$rate" 'BEGIN { exit !(r >= 4 && r <= 6) }'
}
# The slider has the focus at the first activation of the window.
linux_focus_slider() { xdotool windowactivate --sync "$1"; }
# Under Wine a click on the thumb gives it the focus reliably.
windows_focus_slider() { click_main 90 160; }
linux_log_toggle() { tray_menu_choose n; }
windows_log_toggle() { tray_menu 0; }

# After $early s of settling, measures CPU and the growth of memory over
# the SECONDS given, for each "label pid" pair given. Sets rss_LABEL,
# pss_LABEL, uss_LABEL (kB, at the end), growth_LABEL (anonymous memory at
# the end less at the start of the window) and cpu_LABEL (s), and adds a
# line to the footprint table.
measure_window() {
  local seconds=$1
  shift
  local -A cpu0 anon_early cpu_end
  local pair label pid rss pss uss anon
  sleep "$early"
  for pair in "$@"; do
    read -r label pid <<<"$pair"
    cpu0[$label]=$(proc_cpu_seconds "$pid")
    read -r rss pss uss anon <<<"$(proc_mem_kb "$pid")"
    anon_early[$label]=$anon
  done
  sleep "$seconds"
  for pair in "$@"; do
    read -r label pid <<<"$pair"
    read -r rss pss uss anon <<<"$(proc_mem_kb "$pid")"
    cpu_end[$label]=$(proc_cpu_seconds "$pid")
    printf -v "rss_$label" '%s' "$rss"
    printf -v "pss_$label" '%s' "$pss"
    printf -v "uss_$label" '%s' "$uss"
    printf -v "growth_$label" '%s' "$((anon - anon_early[$label]))"
    printf -v "cpu_$label" '%s' "$(awk -v a="${cpu0[$label]}" -v b="${cpu_end[$label]}" 'BEGIN { printf "%.4f", b - a }')"
    echo "   $label: anonymous ${anon_early[$label]} -> $anon kB, uss $uss kB, rss $rss kB, pss $pss kB, cpu $(eval echo \$cpu_$label) s"
    footprint+=("$(printf '%-12s %9s %9s %9s %9s   %s' "$label" "$rss" "$pss" "$uss" "$(eval echo \$cpu_$label)" "${setting[$label]:-}")")
  done
}

# What each program's private memory is made of, the largest mappings side
# by side: "made_of LABEL:PID..." adds a table for the end.
made_of_table=()
made_of() {
  local entry label pid header="" files=() n=12
  for entry in "$@"; do
    label=${entry%%:*}
    pid=${entry#*:}
    header+=$(printf '%-34s' "$label (USS kB by mapping)")
    files+=("$work/made_of.$label")
    proc_private_by_mapping "$pid" | head -n "$n" |
      awk -v n="$n" '{ printf "%7d %-26s", $1, substr($2, 1, 26); c++; print "" }
        END { for (; c < n; c++) printf "%34s\n", "" }' >"$work/made_of.$label"
  done
  made_of_table+=("$header")
  made_of_table+=("$(paste -d '' "${files[@]}")")
  made_of_table+=("")
}

# Seconds from start to an icon docked in the tray host, median of $starts.
start_to_icon() {
  local dir=$1
  shift
  local times=() i t0 t1 pid
  for ((i = 0; i < starts; i++)); do
    t0=$(date +%s.%N)
    start_in "$dir" "$@"
    pid=$started
    wait_until 60 tray_icons_at_least 1 || { kill "$pid"; wait "$pid"; return 1; }
    t1=$(date +%s.%N)
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    wait_until 20 tray_icons_at_most 0
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

if part core; then
echo "== 1, 2: tick against a counter read; log append, empty and 1 GiB"
build/bench-linux/bench/core_bench --benchmark_min_time=0.5 | tee "$work/core.txt"
read -r tick_ns read_ns <<<"$(awk '/^tick_ns/ { print $2, $4 }' "$work/core.txt")"
read -r empty_ns large_ns <<<"$(awk '/^tick_ns/ { print $6, $8 }' "$work/core.txt")"
figure "tick / meminfo read (ns)" "$tick_ns/$read_ns" "$(ratio "$tick_ns" "$read_ns")" "<=" 0.25
figure "append 1 GiB log / empty log (ns)" "$large_ns/$empty_ns" "$(ratio "$large_ns" "$empty_ns")" "<=" 1.10
fi

start_desktop || exit 1

# Starts, side by side, what one font set measures: the Linux edition shown
# once and hidden at 200 ms ("shown"), a copy never shown ("hidden"), the Qt
# floor ("floor"), then the programs named ("reader" or a peer). FONTS is
# the fontconfig file they all see, or empty for the machine's own fonts;
# every label ends in SUFFIX. Sets pid_LABEL and setting[LABEL].
start_linux_set() {
  local suffix=$1 fonts=$2 note=", machine's fonts" name label
  shift 2
  local env_=(env)
  [[ -n "$fonts" ]] && env_+=("FONTCONFIG_FILE=$fonts") && note=", desktop's fonts"
  start_in "$work/shown$suffix" "${env_[@]}" "$root/build/bench-linux/src/linux/pirkamero"
  printf -v "pid_shown$suffix" '%s' "$started"
  wait_until 20 tray_icons_at_least 1 || { echo "the Linux edition did not dock"; return 1; }
  set_interval_200ms "$work/shown$suffix" tray_double_click linux_focus_slider linux_log_toggle ||
    { echo "could not set the interval"; return 1; }
  setting[shown$suffix]="200 ms, window shown once and hidden$note"
  # The second copy never shows its window, so it keeps the 1000 ms interval
  # it starts with: only its memory is compared. It runs from a copy of the
  # file, so that the program's own pages are not shared with the first copy
  # and count in its private memory, as they do for a program running alone.
  mkdir -p "$work/hidden$suffix"
  cp "$root/build/bench-linux/src/linux/pirkamero" "$work/hidden$suffix/pirkamero"
  start_in "$work/hidden$suffix" "${env_[@]}" "$work/hidden$suffix/pirkamero"
  printf -v "pid_hidden$suffix" '%s' "$started"
  setting[hidden$suffix]="1000 ms (the start), never shown$note"
  # The floor draws no text; it runs with the same fonts all the same, to
  # show that they do not move it.
  start_in "$work/floor$suffix" "${env_[@]}" "$root/build/bench-linux/bench/qt_tray_floor" 200
  printf -v "pid_floor$suffix" '%s' "$started"
  setting[floor$suffix]="200 ms, icon and timer only$note"
  for name in "$@"; do
    label=$name$suffix
    start_peer "$name" "$work/$label" "${env_[@]}"
    printf -v "pid_$label" '%s' "$started"
    setting[$label]+=$note
  done
  sleep 3
  local pid_var
  for label in shown hidden floor "$@"; do
    pid_var=pid_$label$suffix
    kill -0 "${!pid_var}" 2>/dev/null || { echo "$label$suffix is not running:"; cat "$work/$label$suffix/out.txt"; return 1; }
  done
}

# Starts the program NAME in the folder DIR, which is also its home, through
# the env command given; sets $started and setting[NAME + the folder's
# suffix]. Each peer runs at its setting nearest 200 ms.
start_peer() {
  local name=$1 dir=$2 label=${2##*/}
  shift 2
  mkdir -p "$dir"
  case $name in
    reader)
      start_in "$dir" "$@" "$root/build/bench-linux/bench/qt_tray_floor" 200 --read-counters
      setting[$label]="200 ms, reads /proc/meminfo at each tick" ;;
    gkrellm)
      mkdir -p "$dir/.gkrellm2"
      echo "update_HZ 5" >"$dir/.gkrellm2/user-config"
      start_in "$dir" "$@" HOME="$dir" gkrellm
      setting[$label]="update_HZ 5 (200 ms), its default monitors" ;;
    xosview)
      # Its memory meter only, updated every 2 tenths of a second.
      local off=(load cpu swap page disk net NFSStats NFSDStats interrupts irqrate battery wireless
        gfx RAID lmstemp coretemp acpitemp bsdsensor) meter
      # Its default font (7x13bold) is not among Xvfb's own; "fixed" is.
      local args=(-font fixed -xrm 'xosview*mem: True' -xrm 'xosview*memPriority: 2')
      for meter in "${off[@]}"; do args+=(-xrm "xosview*$meter: False"); done
      start_in "$dir" "$@" HOME="$dir" xosview "${args[@]}"
      setting[$label]="memory meter only, memPriority 2 (200 ms)" ;;
    conky)
      cat >"$dir/conky.conf" <<'CONKY'
conky.config = {
  out_to_x = true,
  own_window = true,
  own_window_type = 'normal',
  background = false,
  update_interval = 0.2,
}
conky.text = [[${memeasyfree} free of ${memmax}]]
CONKY
      start_in "$dir" "$@" HOME="$dir" conky -c "$dir/conky.conf"
      setting[$label]="one line of memory text, own window, update_interval 0.2" ;;
    wmmemload)
      # It counts its interval in whole seconds: 1 s is the nearest.
      start_in "$dir" "$@" HOME="$dir" wmmemload -w -i 1
      setting[$label]="-w -i 1 (whole seconds only: 1 s)" ;;
  esac
}

# Reads the USS of the copy shown once, then of a copy never shown, each
# with only the floor of its set running beside it, and sets uss_shownSUFFIX,
# uss_hiddenSUFFIX, uss_floorSUFFIX (beside the shown copy) and
# uss_floor_hiddenSUFFIX (beside the copy never shown). Side by side, two
# programs share the library pages both touch: two copies of the edition
# would each count as shared what it holds alone, and so would the floor
# and the reader. So every other program of the set is stopped first (their
# USS was read side by side), and the copy never shown is started again,
# from its own file, once the shown copy has gone. LABELS are the programs
# to stop.
uss_beside_floor() {
  local suffix=$1 fonts=$2
  shift 2
  local env_=(env) shown floor hidden floor_hidden
  [[ -n "$fonts" ]] && env_+=("FONTCONFIG_FILE=$fonts")
  local shown_var=pid_shown$suffix floor_var=pid_floor$suffix hidden_var=pid_hidden$suffix
  stop_labels "${@/%/$suffix}"
  sleep 2
  shown=$(uss_of "${!shown_var}")
  floor=$(uss_of "${!floor_var}")
  made_of "shown$suffix:${!shown_var}" "floor$suffix:${!floor_var}"
  stop_labels "shown$suffix"
  start_in "$work/hidden$suffix" "${env_[@]}" "$work/hidden$suffix/pirkamero"
  printf -v "$hidden_var" '%s' "$started"
  wait_until 20 tray_icons_at_least 2 || { echo "the copy never shown did not dock again"; return 1; }
  sleep "$early"
  hidden=$(uss_of "${!hidden_var}")
  floor_hidden=$(uss_of "${!floor_var}")
  made_of "hidden$suffix:${!hidden_var}" "floor$suffix:${!floor_var}"
  printf -v "uss_shown$suffix" '%s' "$shown"
  printf -v "uss_floor$suffix" '%s' "$floor"
  printf -v "uss_hidden$suffix" '%s' "$hidden"
  printf -v "uss_floor_hidden$suffix" '%s' "$floor_hidden"
  echo "   beside the floor alone: shown once $shown kB (floor $floor), never shown $hidden kB (floor $floor_hidden)"
}

# Stops the programs of the labels given, by their pids.
stop_labels() {
  local label pid_var
  for label in "$@"; do
    pid_var=pid_$label
    kill "${!pid_var}" 2>/dev/null
    wait "${!pid_var}" 2>/dev/null
  done
}

if part linux; then
echo "== fonts: the machine's own, and a desktop's (${desktop_font_packages[*]} added)"
desktop_fonts=$(desktop_fonts_prepare "$root/build/bench-fonts") || { echo "could not prepare the desktop's fonts"; exit 1; }
faces_machine=$(font_faces "")
faces_desktop=$(font_faces "$desktop_fonts")
echo "   font faces: the machine's $faces_machine, the desktop's $faces_desktop"
figure "font faces, desktop's set / machine's" "$faces_desktop/$faces_machine" \
  "$(ratio "$faces_desktop" "$faces_machine")" "" -

echo "== 3a: Linux edition shown once and never shown, Qt floors and four peers at 200 ms, machine's fonts ($faces_machine faces), ${window} s"
peers=(gkrellm xosview conky wmmemload)
start_linux_set "" "" reader "${peers[@]}" || exit 1
measure_window "$window" "shown $pid_shown" "hidden $pid_hidden" "floor $pid_floor" "reader $pid_reader" \
  "gkrellm $pid_gkrellm" "xosview $pid_xosview" "conky $pid_conky" "wmmemload $pid_wmmemload"
uss_beside_floor "" "" hidden reader "${peers[@]}" || exit 1
figure "Linux USS shown once / Qt floor, machine's fonts (kB)" "$uss_shown/$uss_floor" "$(ratio "$uss_shown" "$uss_floor")" "<=" 1.25
figure "Linux USS never shown / Qt floor, machine's fonts (kB)" "$uss_hidden/$uss_floor_hidden" "$(ratio "$uss_hidden" "$uss_floor_hidden")" "<=" 1.10
for peer in "${peers[@]}"; do
  uss_var=uss_$peer
  figure "Linux USS shown once / $peer, machine's fonts (kB)" "$uss_shown/${!uss_var}" "$(ratio "$uss_shown" "${!uss_var}")" "<=" 1.0
  figure "Linux USS never shown / $peer, machine's fonts (kB)" "$uss_hidden/${!uss_var}" "$(ratio "$uss_hidden" "${!uss_var}")" "<=" 1.0
done
figure "Linux CPU / Qt floor reading the counters (s)" "$cpu_shown/$cpu_reader" "$(ratio "$cpu_shown" "$cpu_reader")" "<=" 1.25
for peer in "${peers[@]}"; do
  cpu_var=cpu_$peer
  figure "Linux CPU / $peer (s over ${window} s)" "$cpu_shown/${!cpu_var}" "$(ratio "$cpu_shown" "${!cpu_var}")" "<=" 1.0
done
# For reference: what reading the counters costs the floor by itself.
figure "Qt floor reading the counters CPU / Qt floor" "$cpu_reader/$cpu_floor" "$(ratio "$cpu_reader" "$cpu_floor")" "" -
# Growth against the floor's own growth as the noise: at most 64 kB beyond it.
figure "Linux anonymous memory growth, $((window * 5)) ticks (kB)" "$growth_shown" \
  "$(awk -v g="$growth_shown" -v f="$growth_floor" 'BEGIN { d = g - f; print (d < 0 ? 0 : d) }')" "<=" 64
stop_labels hidden floor
wait_until 20 tray_icons_at_most 0

# The desktop's fonts reach the programs that draw text through fontconfig:
# of the peers, gkrellm (GTK) and conky (Xft). Memory only: CPU and growth
# are the machine's set's.
echo "== 3b: the same with the desktop's fonts ($faces_desktop faces), beside gkrellm and conky, ${font_window} s"
peers_desk=(gkrellm conky)
start_linux_set _desk "$desktop_fonts" "${peers_desk[@]}" || exit 1
measure_window "$font_window" "shown_desk $pid_shown_desk" "hidden_desk $pid_hidden_desk" \
  "floor_desk $pid_floor_desk" "gkrellm_desk $pid_gkrellm_desk" "conky_desk $pid_conky_desk"
uss_beside_floor _desk "$desktop_fonts" hidden "${peers_desk[@]}" || exit 1
figure "Linux USS never shown / Qt floor, desktop's fonts (kB)" "$uss_hidden_desk/$uss_floor_hidden_desk" \
  "$(ratio "$uss_hidden_desk" "$uss_floor_hidden_desk")" "<=" 1.10
figure "Linux USS shown once / Qt floor, desktop's fonts (kB)" "$uss_shown_desk/$uss_floor_desk" \
  "$(ratio "$uss_shown_desk" "$uss_floor_desk")" "" -
for peer in "${peers_desk[@]}"; do
  uss_var=uss_${peer}_desk
  figure "Linux USS shown once / $peer, desktop's fonts (kB)" "$uss_shown_desk/${!uss_var}" \
    "$(ratio "$uss_shown_desk" "${!uss_var}")" "<=" 1.0
done
# The floor draws no text: the font set should not move it.
figure "Qt floor USS, desktop's fonts / machine's (kB)" "$uss_floor_desk/$uss_floor" \
  "$(ratio "$uss_floor_desk" "$uss_floor")" "" -
stop_labels hidden_desk floor_desk
wait_until 20 tray_icons_at_most 0

echo "== 5: start to icon, Linux (median of $starts)"
t_linux=$(start_to_icon "$work/start-linux" "$root/build/bench-linux/src/linux/pirkamero")
t_floor=$(start_to_icon "$work/start-floor" "$root/build/bench-linux/bench/qt_tray_floor" 200)
figure "Linux start to icon / Qt floor (s)" "$t_linux/$t_floor" "$(ratio "$t_linux" "$t_floor")" "<=" 1.2
fi

if part windows; then
  export WINEPREFIX="$wine_prefix"
  echo "== 4: Windows edition and minimal Win32 tray program under Wine at 200 ms, ${window} s"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  exe=$PIRKAMERO_EXE
  floor_exe="$root/build/bench-windows/bench/win32_tray_floor.exe"
  start_in "$work/win" wine "$exe"
  pid_win=$started
  wait_until 60 tray_icons_at_least 1 || { echo "the Windows edition did not dock"; exit 1; }
  set_interval_200ms "$work/win" icon_double_click windows_focus_slider windows_log_toggle || { echo "could not set the interval"; exit 1; }
  start_in "$work/winfloor" wine "$floor_exe" 200
  pid_winfloor=$started
  start_in "$work/winreader" wine "$floor_exe" 200 --read-counters
  pid_winreader=$started
  setting[winreader]="200 ms, reads GlobalMemoryStatusEx at each tick, under Wine"
  sleep 3
  setting[win]="200 ms, window shown once and hidden, under Wine"
  setting[winfloor]="200 ms, window, icon and timer only, under Wine"
  measure_window "$window" "win $pid_win" "winfloor $pid_winfloor" "winreader $pid_winreader"
  made_of "win:$pid_win" "winfloor:$pid_winfloor" "winreader:$pid_winreader"
  figure "Windows USS / Win32 floor (kB)" "$uss_win/$uss_winfloor" "$(ratio "$uss_win" "$uss_winfloor")" "<=" 1.25
  figure "Windows CPU / Win32 floor (s over ${window} s)" "$cpu_win/$cpu_winfloor" "$(ratio "$cpu_win" "$cpu_winfloor")" "<=" 1.25
  # For reference: what reading the counters costs the floor by itself.
  figure "Win32 floor reading the counters CPU / floor" "$cpu_winreader/$cpu_winfloor" \
    "$(ratio "$cpu_winreader" "$cpu_winfloor")" "" -
  figure "Windows CPU / Win32 floor reading the counters" "$cpu_win/$cpu_winreader" \
    "$(ratio "$cpu_win" "$cpu_winreader")" "" -
  figure "Windows anonymous memory growth, $((window * 5)) ticks (kB)" "$growth_win" \
    "$(awk -v g="$growth_win" -v f="$growth_winfloor" 'BEGIN { d = g - f; print (d < 0 ? 0 : d) }')" "<=" 64
  for pid in $pid_win $pid_winfloor $pid_winreader; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  wait_until 20 tray_icons_at_most 0

  echo "== 5: start to icon, Windows under Wine (median of $starts)"
  t_win=$(start_to_icon "$work/start-win" wine "$exe")
  t_winfloor=$(start_to_icon "$work/start-winfloor" wine "$floor_exe" 200)
  figure "Windows start to icon / Win32 floor (s)" "$t_win/$t_winfloor" "$(ratio "$t_win" "$t_winfloor")" "<=" 1.2
fi

# The window shown at 144 dots per inch beside one at 96: each copy in a
# prefix of its own with that LogPixels (Wine takes a window's density from
# the desktop that starts with the wineserver), on a desktop of its own, so
# that each has its only tray icon to show the window from. Both stay shown,
# at the 1000 ms they start with, over the same window.
if part scale; then
  echo "== 6: Windows edition with its window shown at 144 dpi beside 96, under Wine, ${window} s"
  for dpi in 96 144; do
    export WINEPREFIX="$work/prefix-dpi$dpi"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null
    wineserver -w
    ((dpi == 96)) || start_desktop || { echo "no second desktop"; exit 1; }
    start_in "$work/dpi$dpi" wine "$PIRKAMERO_EXE"
    printf -v "pid_dpi$dpi" '%s' "$started"
    wait_until 60 tray_icons_at_least 1 || { echo "the Windows edition did not dock at $dpi dpi"; exit 1; }
    ICON_XY=""
    show_window || { echo "could not show the window at $dpi dpi"; exit 1; }
    echo "   $dpi dpi: $(probe dpi class:PirkameroTForm1), $(probe form class:PirkameroTForm1 | cut -d' ' -f1)"
    setting[dpi$dpi]="1000 ms, window shown at $dpi dpi, under Wine"
  done
  measure_window "$window" "dpi96 $pid_dpi96" "dpi144 $pid_dpi144"
  made_of "dpi96:$pid_dpi96" "dpi144:$pid_dpi144"
  read -r _ _ _ anon_dpi96 <<<"$(proc_mem_kb "$pid_dpi96")"
  read -r _ _ _ anon_dpi144 <<<"$(proc_mem_kb "$pid_dpi144")"
  for what in uss rss pss anon; do
    a=${what}_dpi144 b=${what}_dpi96
    figure "Windows ${what^^} shown at 144 dpi / at 96 (kB)" "${!a}/${!b}" "$(ratio "${!a}" "${!b}")" "" -
  done
  figure "Windows CPU shown at 144 dpi / at 96 (s over ${window} s)" "$cpu_dpi144/$cpu_dpi96" \
    "$(ratio "$cpu_dpi144" "$cpu_dpi96")" "" -
  for pid in $pid_dpi96 $pid_dpi144; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
fi

echo
printf '%-56s %14s %9s   %s\n' figure value ratio target
printf '%s\n' "${report[@]}"
echo
printf '%-12s %9s %9s %9s %9s   %s\n' program "RSS kB" "PSS kB" "USS kB" "CPU s" setting
printf '%s\n' "${footprint[@]}"
echo
printf '%s\n' "${made_of_table[@]}"
