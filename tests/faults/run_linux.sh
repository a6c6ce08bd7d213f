#!/usr/bin/env bash
# Runs every fault scenario of the Linux edition, the two-minute soak last;
# exits non-zero when any fails. PIRKAMERO_BIN names the program (default:
# the release build). Needs root: the scenarios mount in private
# namespaces and run the program as an unprivileged user.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/runner.sh"
if [[ $(id -u) -ne 0 ]]; then
  echo "run_linux.sh: the fault scenarios need root" >&2
  exit 1
fi
run linux_log_faults 180
run linux_full_disk 120
run linux_cwd_removed 120
run linux_tray_host 150
run linux_persistent_failure 180
run linux_counters 150
run linux_autostart_refused 150
run linux_two_copies 150
run linux_soak 300 2
finish "Linux faults"
