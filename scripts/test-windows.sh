#!/usr/bin/env bash
# The Windows edition: cross-builds it with mingw-w64, runs its Windows-side
# tests under Wine and its end-to-end scenarios on a virtual desktop with a
# tray host. Uses a Wine prefix of its own under the build directory and
# stops every process it started.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/deps.sh core windows desktop

echo "== windows: build"
cmake --preset windows -DBUILD_TESTING=ON >/dev/null
cmake --build --preset windows

build=$root/build/windows
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# English regional settings: the ANSI code page 1252 and a 12-hour clock.
export LANG=C.UTF-8
unset LC_ALL
export PIRKAMERO_EXE=$build/src/win/pirkamero.exe
export WINPROBE_EXE=$build/tests/win/winprobe.exe
export E2E_ARTIFACTS=$build/e2e
mkdir -p "$E2E_ARTIFACTS"

stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "== windows: preparing the Wine prefix"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi

# Each stage and scenario is counted by the scenario runner; the scenarios
# (tests/win/e2e/) run one at a time, each under a time limit of its own,
# well above what it takes on a loaded machine.
here=$root/tests/win/e2e
source tests/e2e/runner.sh
echo "== windows: Wine-side tests"
# On a display of their own: some build windows and controls.
wine_side_tests() (
  source tests/e2e/desktop.sh
  start_desktop --bare || exit 1
  ctest --preset windows
  status=$?
  desktop_stop
  exit "$status"
)
if wine_side_tests; then passed=$((passed + 1)); else failed+=("Wine-side tests"); fi
while read -r scenario limit; do
  echo "== windows: end to end: $scenario"
  started=$SECONDS
  run "$scenario" "$limit"
  echo "   ($scenario: $((SECONDS - started)) s of $limit s)"
done <<'SCENARIOS'
autostart_copy 180
levels 240
release 240
run_script 180
scale 600
screen_reader 240
settings 300
show_again 420
system_folder 180
texts 300
tray 240
window 300
SCENARIOS

echo "windows: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
((${#failed[@]} == 0))
