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

# The Wine-side tests, on a display of their own: some build windows and
# controls.
echo "== windows: Wine-side tests"
wine_side_tests() (
  source tests/e2e/desktop.sh
  start_desktop --bare || exit 1
  ctest --preset windows
  status=$?
  desktop_stop
  exit "$status"
)
status=0
wine_side_tests || status=1

# The end-to-end scenarios (tests/win/e2e/), registered with CTest by
# tests/e2e/CMakeLists.txt: one at a time, each under its own time limit.
echo "== windows: end to end"
bash scripts/test-scenarios.sh windows || status=1
exit "$status"
