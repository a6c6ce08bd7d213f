#!/usr/bin/env bash
# The fault suite: each edition on a virtual desktop under injected faults
# (refused or full log file, working folder removed, tray host gone,
# counters unreadable, autostart refused, two copies, a two-minute soak).
# Runs after the editions' own stages; builds what it needs. Needs root
# (private mount namespaces, an unprivileged user for refused writes), as
# the CI has. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fault_setup.sh
fault_setup test-faults.sh

# Every fault scenario of both editions (tests/faults/), each soak last.
echo "== faults: Linux and Windows editions"
bash scripts/test-scenarios.sh faults
