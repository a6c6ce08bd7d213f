#!/usr/bin/env bash
# Measures both editions against their baselines, and the Linux edition
# against a peer, in one run; prints one line per figure at the end:
#   name  value  ratio  target  met|NOT met
# Benchmarks never decide whether the tests pass.
#
# Environment: BENCH_SECONDS (default 60) is the footprint window;
# BENCH_STARTS (default 5) the number of start-to-icon runs of each program;
# BENCH_PARTS (default "core linux windows") which parts run.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
window=${BENCH_SECONDS:-60}
starts=${BENCH_STARTS:-5}
early=10  # resident memory is compared between this second and the end
parts=" ${BENCH_PARTS:-core linux windows} "
part() { [[ "$parts" == *" $1 "* ]]; }

bash scripts/deps.sh core linux desktop windows bench || exit 1

echo "== build"
cmake -S . -B build/bench-linux -DCMAKE_BUILD_TYPE=Release -DPIRKAMERO_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null || exit 1
cmake --build build/bench-linux -j2 --target core_bench qt_tray_floor pirkamero || exit 1
have_windows=0
if [[ -f src/win/CMakeLists.txt ]]; then
  cmake -S . -B build/bench-windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DPIRKAMERO_BENCH=ON -DBUILD_TESTING=ON >/dev/null || exit 1
  # winprobe finds the tray icon's live spot under Wine.
  cmake --build build/bench-windows -j2 --target pirkamero win32_tray_floor winprobe || exit 1
  have_windows=1
fi

source tests/e2e/desktop.sh
source bench/measure_process.sh

work=$(mktemp -d /tmp/pirkamero-bench.XXXXXX)
pids=()
wine_prefix="$work/prefix"
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  [[ -d "$wine_prefix" ]] && WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null
  desktop_stop
  rm -rf "$work"
}
trap cleanup EXIT

report=()
# figure NAME VALUE RATIO OP TARGET: OP is "<=" or "flat"
figure() {
  local name=$1 value=$2 ratio=$3 op=$4 target=$5 met
  if [[ "$target" == "-" ]]; then
    met="(no target)"
  else
    met=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r != "" && r + 0 <= t + 0) ? "met" : "NOT met" }')
  fi
  report+=("$(printf '%-40s %14s %9s %4s %-6s %s' "$name" "$value" "$ratio" "$op" "$target" "$met")")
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
# differ under Wine, see tests/win/scenario_steps.sh).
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

# Samples resident memory at $early s and at $window s, and CPU seconds
# over the window, for each "label pid" pair given.
measure_window() {
  local -A cpu0 rss_early rss_end cpu_end
  local pair label pid
  for pair in "$@"; do
    read -r label pid <<<"$pair"
    cpu0[$label]=$(proc_cpu_seconds "$pid")
  done
  sleep "$early"
  for pair in "$@"; do
    read -r label pid <<<"$pair"
    rss_early[$label]=$(proc_rss_kb "$pid")
  done
  sleep $((window - early))
  for pair in "$@"; do
    read -r label pid <<<"$pair"
    rss_end[$label]=$(proc_rss_kb "$pid")
    cpu_end[$label]=$(proc_cpu_seconds "$pid")
    printf -v "rss_$label" '%s' "${rss_end[$label]}"
    printf -v "growth_$label" '%s' "$((rss_end[$label] - rss_early[$label]))"
    printf -v "cpu_$label" '%s' "$(awk -v a="${cpu0[$label]}" -v b="${cpu_end[$label]}" 'BEGIN { printf "%.4f", b - a }')"
    echo "   $label: rss ${rss_early[$label]} -> ${rss_end[$label]} kB, cpu $(eval echo \$cpu_$label) s"
  done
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

desktop_start || exit 1

if part linux; then
echo "== 3: Linux edition, minimal Qt tray program and gkrellm at 200 ms, ${window} s"
start_in "$work/linux" "$root/build/bench-linux/src/linux/pirkamero"
pid_linux=$started
wait_until 20 tray_icons_at_least 1 || { echo "the Linux edition did not dock"; exit 1; }
set_interval_200ms "$work/linux" tray_double_click linux_focus_slider linux_log_toggle || { echo "could not set the interval"; exit 1; }
start_in "$work/floor" "$root/build/bench-linux/bench/qt_tray_floor" 200
pid_floor=$started
start_in "$work/reader" "$root/build/bench-linux/bench/qt_tray_floor" 200 --read-counters
pid_reader=$started
mkdir -p "$work/peer/.gkrellm2"
echo "update_HZ 5" >"$work/peer/.gkrellm2/user-config"
start_in "$work/peer" env HOME="$work/peer" gkrellm
pid_peer=$started
sleep 2
measure_window "linux $pid_linux" "floor $pid_floor" "reader $pid_reader" "peer $pid_peer"
figure "Linux RSS / Qt floor (kB)" "$rss_linux/$rss_floor" "$(ratio "$rss_linux" "$rss_floor")" "<=" 1.15
figure "Linux CPU / Qt floor (s over ${window} s)" "$cpu_linux/$cpu_floor" "$(ratio "$cpu_linux" "$cpu_floor")" "<=" 1.5
figure "Linux CPU / gkrellm (s over ${window} s)" "$cpu_linux/$cpu_peer" "$(ratio "$cpu_linux" "$cpu_peer")" "<=" 1.0
figure "Linux RSS / gkrellm (kB)" "$rss_linux/$rss_peer" "$(ratio "$rss_linux" "$rss_peer")" "" -
# For reference: the floor that also reads /proc/meminfo at every tick, the
# part of a memory monitor's cost no program can leave out.
figure "Qt floor reading the counters CPU / Qt floor" "$cpu_reader/$cpu_floor" "$(ratio "$cpu_reader" "$cpu_floor")" "" -
figure "Linux CPU / Qt floor reading the counters" "$cpu_linux/$cpu_reader" "$(ratio "$cpu_linux" "$cpu_reader")" "" -
# Growth against the floor's own growth as the noise: at most 64 kB beyond it.
figure "Linux RSS growth ${early}-${window} s (kB)" "$growth_linux" \
  "$(awk -v g="$growth_linux" -v f="$growth_floor" 'BEGIN { d = g - f; print (d < 0 ? 0 : d) }')" "<=" 64
for pid in $pid_linux $pid_floor $pid_reader $pid_peer; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
wait_until 20 tray_icons_at_most 0

echo "== 5: start to icon, Linux (median of $starts)"
t_linux=$(start_to_icon "$work/start-linux" "$root/build/bench-linux/src/linux/pirkamero")
t_floor=$(start_to_icon "$work/start-floor" "$root/build/bench-linux/bench/qt_tray_floor" 200)
figure "Linux start to icon / Qt floor (s)" "$t_linux/$t_floor" "$(ratio "$t_linux" "$t_floor")" "<=" 1.2
fi

if ((have_windows)) && part windows; then
  export WINEPREFIX="$wine_prefix"
  export PIRKAMERO_EXE="$root/build/bench-windows/src/win/pirkamero.exe"
  export WINPROBE_EXE="$root/build/bench-windows/tests/win/winprobe.exe"
  source tests/win/scenario_steps.sh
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
  sleep 3
  measure_window "win $pid_win" "winfloor $pid_winfloor"
  figure "Windows RSS / Win32 floor (kB)" "$rss_win/$rss_winfloor" "$(ratio "$rss_win" "$rss_winfloor")" "<=" 1.25
  figure "Windows CPU / Win32 floor (s over ${window} s)" "$cpu_win/$cpu_winfloor" "$(ratio "$cpu_win" "$cpu_winfloor")" "<=" 1.5
  figure "Windows RSS growth ${early}-${window} s (kB)" "$growth_win" \
    "$(awk -v g="$growth_win" -v f="$growth_winfloor" 'BEGIN { d = g - f; print (d < 0 ? 0 : d) }')" "<=" 64
  for pid in $pid_win $pid_winfloor; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  wait_until 20 tray_icons_at_most 0

  echo "== 5: start to icon, Windows under Wine (median of $starts)"
  t_win=$(start_to_icon "$work/start-win" wine "$exe")
  t_winfloor=$(start_to_icon "$work/start-winfloor" wine "$floor_exe" 200)
  figure "Windows start to icon / Win32 floor (s)" "$t_win/$t_winfloor" "$(ratio "$t_win" "$t_winfloor")" "<=" 1.2
fi

echo
echo "figure                                            value     ratio   target"
printf '%s\n' "${report[@]}"
