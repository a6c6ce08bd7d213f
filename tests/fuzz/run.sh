#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan) and
# runs each for a while, two at a time, from the seeds beside them.
# Usage: bash tests/fuzz/run.sh [--seconds N | --minutes N] [TARGET...]
#   default 30 s each; TARGET is meminfo, desktop_entry, time_style,
#   run_value or dbus_objects (default: all). What the runs find is kept under
#   build/fuzz/corpus (new inputs) and build/fuzz/artifacts (failures).
# Exits non-zero when a target crashes, hangs or breaks a property.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=30
targets=()
while (($#)); do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --minutes) seconds=$(($2 * 60)); shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
((${#targets[@]})) || targets=(meminfo desktop_entry time_style run_value dbus_objects)

bash scripts/deps.sh core fuzz

build=build/fuzz
echo "== fuzz: build (clang, AddressSanitizer, UBSan)"
CXX=clang++ cmake -S tests/fuzz -B "$build" -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$build" -j2 >/dev/null

mkdir -p "$build/artifacts" "$build/logs"
# One target: new inputs go to the build's corpus, the seeds stay as they are.
run_one() {
  local name=$1 work="$build/corpus/$1"
  mkdir -p "$work"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/${name}_fuzz" "$work" "tests/fuzz/corpus/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/${name}-" >"$build/logs/$name.log" 2>&1
}

echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, two at a time"
declare -A pids
failed=()
report() {
  local name=$1 status=$2 log="$build/logs/$1.log" runs cov
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
  if [[ $status -eq 0 ]]; then
    echo "  ok   $name: ${runs:-?} runs, ${cov:-no coverage line}"
  else
    echo "  FAIL $name (exit $status): see $log"
    grep -E 'check failed|ERROR:|SUMMARY:|runtime error|Test unit written' "$log" | head -n 8 |
      sed 's/^/       /' || true
    failed+=("$name")
  fi
}
running=()
for name in "${targets[@]}"; do
  [[ -x "$build/${name}_fuzz" ]] || { echo "no such target: $name" >&2; exit 2; }
  run_one "$name" &
  pids[$name]=$!
  running+=("$name")
  if ((${#running[@]} == 2)); then
    status=0; wait "${pids[${running[0]}]}" || status=$?
    report "${running[0]}" "$status"
    running=("${running[@]:1}")
  fi
done
for name in "${running[@]}"; do
  status=0; wait "${pids[$name]}" || status=$?
  report "$name" "$status"
done
((${#failed[@]} == 0)) || { echo "Fuzzing failed: ${failed[*]}"; exit 1; }
echo "Fuzzing: ${#targets[@]} targets passed."
