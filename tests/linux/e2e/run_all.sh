#!/usr/bin/env bash
# Runs every end-to-end scenario of the Linux edition; exits non-zero when
# any fails. PIRKAMERO_BIN names the program (default: the release build).
set -u
here=$(cd "$(dirname "$0")" && pwd)
passed=0
failed=()
for scenario in tray_and_window red_level autostart real_meminfo no_tray hints keys locales; do
  if timeout 180 bash "$here/$scenario.sh"; then
    passed=$((passed + 1))
  else
    failed+=("$scenario")
  fi
done
echo "Linux end-to-end: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
((${#failed[@]} == 0))
