#!/usr/bin/env bash
# The fault suite: each edition on a virtual desktop under injected faults
# (refused or full log file, working folder removed, tray host gone,
# counters unreadable, autostart refused, two copies, a two-minute soak).
# Runs after the editions' own stages; builds what it needs. Needs root
# (private mount namespaces, an unprivileged user for refused writes), as
# the CI has. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
  echo "test-faults.sh: the fault suite needs root (mount namespaces, another user)" >&2
  exit 1
fi
bash scripts/deps.sh core linux windows desktop faults

echo "== faults: build (the Linux edition)"
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target pirkamero

# The Windows edition with its test helpers, and a Wine prefix of the fault
# scenarios' own.
echo "== faults: build (the Windows edition)"
cmake --preset windows -DBUILD_TESTING=ON >/dev/null
cmake --build --preset windows
export WINEPREFIX=$PWD/build/windows/wineprefix-faults
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "== faults: preparing the Wine prefix"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

# Every fault scenario of both editions (tests/faults/), each soak last.
echo "== faults: Linux and Windows editions"
bash scripts/test-scenarios.sh faults
