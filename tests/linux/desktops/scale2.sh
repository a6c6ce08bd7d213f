#!/usr/bin/env bash
# At scale 2 (headless sway, output scale 2): the gauge's text and the About
# window's logo are drawn at the screen's density, not 1x pictures scaled
# up, and the icon carries every tray size.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sni_lib.sh"
source "$here/sway_lib.sh"
sway_enter "$0" "$@"
scenario_on_exit sway_cleanup
scenario_begin scale2

sway_start 2 || exit 1
check "program starts at scale 2" start_wayland_program
check "it registers with swaybar" wait_until 10 item_registered
check "IconPixmap: every size" wait_until 5 pixmaps_are 00ff00
sni activate
check "Activate shows the window" wait_until 5 sway_window_shown 'szabad$'
sleep 1
read -r x y w h < <(sway_window 'szabad$')
shot="$E2E_WORK/shot.png"
grim "$shot"
check "the screenshot has two pixels to each of the output's" \
  test "$(identify -format "%wx%h" "$shot")" = 1024x768
# Gauge1 lies 8..281 across the client area and 144..169 above its bottom
# edge, which is the window's; its inside, in the screenshot's pixels.
gx=$(((x + 9) * 2)) gy=$(((y + h - 168) * 2)) gw=$((271 * 2)) gh=$((23 * 2))
convert "$shot" -crop "${gw}x${gh}+${gx}+${gy}" +repage "$E2E_WORK/gauge.png"
uneven=$("$SNI_PY" "$here/pixel_blocks.py" "$E2E_WORK/gauge.png")
check "the gauge's text has detail finer than 2x2 blocks ($uneven)" test "$uneven" -gt 10

# The About window's logo (Image1, 24..168 across and 8..81 down).
wtype -M alt -k s -m alt
sleep 0.5
wtype -k n
check "the About window opens" wait_until 5 sway_window_shown '^Névjegy$'
sleep 1
read -r x y w h < <(sway_window '^Névjegy$')
grim "$shot"
convert "$shot" -crop "$((142 * 2))x$((71 * 2))+$(((x + 25) * 2))+$(((y + 9) * 2))" +repage \
  "$E2E_WORK/logo.png"
uneven=$("$SNI_PY" "$here/pixel_blocks.py" "$E2E_WORK/logo.png")
check "its logo has detail finer than 2x2 blocks ($uneven)" test "$uneven" -gt 100
scenario_end
