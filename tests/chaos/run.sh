#!/usr/bin/env bash
# The chaos run: the program on a hostile desktop for N minutes while a
# seeded scheduler breaks things around it, its invariants checked all
# along (five minutes of each edition are the test command's chaos stage):
#   bash tests/chaos/run.sh --edition linux|windows --minutes N [--seed S]
# Without --seed one is drawn; it is printed first, and the same seed gives
# the same steps again. Builds what it needs first and exits non-zero when
# an invariant breaks. Needs root (mount namespaces, a small tmpfs).
# helper: the chaos run, started by hand
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=5
edition=linux
seed=$(($(date +%s%N) % 2147483648))
usage() { echo "usage: run.sh --edition linux|windows --minutes N [--seed S]" >&2; exit 2; }
while (($#)); do
  case "$1" in
    --minutes) minutes=${2:-}; shift 2 || usage ;;
    --edition) edition=${2:-}; shift 2 || usage ;;
    --seed) seed=${2:-}; shift 2 || usage ;;
    *) usage ;;
  esac
done
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: --minutes takes a whole number" >&2; exit 2; }
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "run.sh: --seed takes a whole number" >&2; exit 2; }
echo "chaos: edition $edition, $minutes min, seed $seed"

case "$edition" in
  linux)
    bash scripts/deps.sh core linux desktop sni panels faults
    cmake --preset release >/dev/null
    cmake --build --preset release -j2 --target pirkamero
    PIRKAMERO_BIN="$PWD/build/release/src/linux/pirkamero" \
      bash tests/chaos/linux.sh "$minutes" "$seed"
    ;;
  windows)
    bash scripts/deps.sh core windows desktop faults
    cmake --preset windows -DBUILD_TESTING=ON >/dev/null
    cmake --build --preset windows
    build=$PWD/build/windows
    # A Wine prefix of the chaos run's own, with English regional settings
    # (code page 1252, a 12-hour clock).
    export WINEPREFIX=$build/wineprefix-chaos LANG=C.UTF-8
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset LC_ALL
    export PIRKAMERO_EXE=$build/src/win/pirkamero.exe WINPROBE_EXE=$build/tests/win/winprobe.exe
    export HOLD_OPEN_EXE=$build/tests/faults/hold_open.exe PROC_STATS_EXE=$build/tests/faults/proc_stats.exe
    export KEY_RIGHTS_EXE=$build/tests/faults/key_rights.exe
    bash tests/chaos/windows.sh "$minutes" "$seed"
    ;;
  *) usage ;;
esac
