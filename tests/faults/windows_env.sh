# Builds the Windows edition with its test helpers and sets up the
# environment of the Windows fault scenarios: a Wine prefix of their own,
# English regional settings (code page 1252, a 12-hour clock). Source it.
# helper: the Windows fault scenarios' build and Wine prefix, for a run by hand
_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bash "$_root/scripts/deps.sh" core windows desktop || return 1
cmake -S "$_root" --preset windows -DBUILD_TESTING=ON >/dev/null || return 1
cmake --build "$_root/build/windows" -j2 || return 1
_build=$_root/build/windows
export WINEPREFIX=$_build/wineprefix-faults
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
unset LC_ALL
export PIRKAMERO_EXE=$_build/src/win/pirkamero.exe
export WINPROBE_EXE=$_build/tests/win/winprobe.exe
export HOLD_OPEN_EXE=$_build/tests/faults/hold_open.exe
export PROC_STATS_EXE=$_build/tests/faults/proc_stats.exe
export KEY_RIGHTS_EXE=$_build/tests/faults/key_rights.exe
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "== faults: preparing the Wine prefix"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
