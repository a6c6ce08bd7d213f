#!/usr/bin/env bash
# Runs every end-to-end scenario of the Linux edition; exits non-zero when
# any fails. PIRKAMERO_BIN names the program (default: the release build).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/runner.sh"
for scenario in tray_and_window show_hide_show red_level autostart real_meminfo no_tray hints keys locales screen_reader; do
  run "$scenario" 180
done
finish "Linux end-to-end"
