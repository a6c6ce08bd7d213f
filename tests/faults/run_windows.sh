#!/usr/bin/env bash
# Runs the fault scenarios of the Windows edition under Wine, the
# two-minute soak last; exits non-zero when any fails. With --build it
# first builds the edition and its helpers and prepares a Wine prefix of
# its own (tests/faults/windows_env.sh); without, the environment that
# script sets must be there already.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [[ "${1:-}" == "--build" ]]; then
  source "$here/windows_env.sh" || exit 1
fi
: "${WINEPREFIX:?}" "${PIRKAMERO_EXE:?}"
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT
AFTER_EACH=stop_wine
source "$here/../e2e/runner.sh"
run windows_log_faults 300
run windows_full_disk 240
run windows_cwd_removed 240
run windows_tray_host 180
run windows_autostart_refused 240
run windows_persistent_failure 240
run windows_two_copies 180
run windows_soak 330 2
finish "Windows faults"
