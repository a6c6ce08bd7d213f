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
bash scripts/deps.sh core linux desktop faults

status=0
echo "== faults: Linux edition"
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target pirkamero
PIRKAMERO_BIN="$PWD/build/release/src/linux/pirkamero" bash tests/faults/run_linux.sh || status=1

echo "== faults: Windows edition"
bash tests/faults/run_windows.sh --build || status=1
exit "$status"
