#!/usr/bin/env bash
# The long run, on its own (not part of the test command, which runs a
# two-minute version):
#   bash tests/faults/soak.sh [--minutes N] [--edition linux|windows]
# Default: 30 minutes at 200 ms (9,000 ticks), the Linux edition. Builds
# what it needs first and exits non-zero when a check fails.
# helper: the long soak, run by hand
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=30
edition=linux
while (($#)); do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --edition) edition=$2; shift 2 ;;
    *) echo "usage: soak.sh [--minutes N] [--edition linux|windows]" >&2; exit 2 ;;
  esac
done
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "soak.sh: --minutes takes a whole number" >&2; exit 2; }

case "$edition" in
  linux)
    bash scripts/deps.sh core linux desktop
    cmake --preset release >/dev/null
    cmake --build --preset release -j2 --target pirkamero
    PIRKAMERO_BIN="$PWD/build/release/src/linux/pirkamero" \
      bash tests/faults/linux_soak.sh "$minutes"
    ;;
  windows)
    if [[ ! -f tests/faults/windows_soak.sh ]]; then
      echo "soak.sh: the Windows edition's soak is not here yet" >&2
      exit 2
    fi
    bash tests/faults/windows_soak.sh --build "$minutes"
    ;;
  *) echo "soak.sh: unknown edition $edition" >&2; exit 2 ;;
esac
