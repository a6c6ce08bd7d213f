#!/usr/bin/env bash
# A real panel nobody here wrote: xfce4-panel with only its systray, a
# StatusNotifierItem watcher and host that draws dbusmenu menus, on the
# virtual X display. The icon shows in a screenshot in the level colour, a
# real click on it shows the window, and a right click opens the menu the
# panel draws, whose "Kilép" (by its access key) ends the program.
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${PIRKAMERO_PRIVATE_BUS:-}" ]]; then
  # The panel reads its layout through xfconfd, which the bus starts: the
  # bus must have the configuration folder in its environment.
  config=$(mktemp -d /tmp/pirkamero-xfce.XXXXXX)
  mkdir -p "$config/xfce4/xfconf/xfce-perchannel-xml"
  cp "$here/xfce4-panel.xml" "$config/xfce4/xfconf/xfce-perchannel-xml/"
  XDG_CONFIG_HOME="$config" PIRKAMERO_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@" \
    2> >(grep -v 'Failed to set fd limit' >&2)
  rc=$?
  rm -rf "$config"
  exit $rc
fi
source "$here/sni_lib.sh"
PANEL_PID=""
panel_cleanup() {
  stop_program
  if [[ -n "$PANEL_PID" ]]; then
    kill "$PANEL_PID" 2>/dev/null || true
    wait "$PANEL_PID" 2>/dev/null || true
  fi
}
scenario_on_exit panel_cleanup
scenario_begin xfce_panel

start_desktop --no-tray || exit 1
NO_AT_BRIDGE=1 xfce4-panel >"$E2E_WORK/panel.log" 2>&1 &
PANEL_PID=$!
check "xfce4-panel runs with its systray as a host" wait_until 20 panel_has_host

meminfo="$E2E_WORK/meminfo"
fake_meminfo "$meminfo" 2097152 524288 # 512 of 2048 MB: yellow
check "program starts" start_program --meminfo "$meminfo"
check "the icon registers with the panel" wait_until 10 item_registered
check "no window at start" no_window_shown

# The panel is at the bottom of the screen; the icon is where its yellow is.
spot=""
find_icon() {
  screenshot "$E2E_WORK/shot.png"
  convert "$E2E_WORK/shot.png" -crop 1024x48+0+720 +repage "$E2E_WORK/panel.png"
  spot=$("$SNI_PY" "$here/colour_spot.py" "$E2E_WORK/panel.png" ffff00)
  [[ -n "$spot" && $(cut -d' ' -f3 <<<"$spot") -ge 50 ]]
}
check "the icon shows on the panel, yellow" wait_until 10 find_icon
read -r ix iy _ <<<"$spot"
iy=$((iy + 720))

xdotool mousemove "$ix" "$iy" click 1
check "a real click on it shows the window" wait_until 5 window_shown
win=$(xdotool search --onlyvisible --name 'szabad$' | head -n 1)
sleep 0.5
check "every text fits its control" texts_fit
keep_window_shot "$win" xfce_panel
click_close_button "$win"
check "the close button hides it" wait_until 5 no_window_shown

# Above the panel lies only the bare black root window, until a menu opens:
# the share of lit pixels in a box above the icon.
drawn_above_icon() {
  # ImageMagick 7 (Debian 13) prints a line 'list' before -fx's figure:
  # the figure is the last line.
  screenshot "$E2E_WORK/menu.png"
  local left=$((ix > 100 ? ix - 100 : 0))
  convert "$E2E_WORK/menu.png" -crop "200x150+${left}+$((iy - 170))" +repage \
    -fx 'r + g + b > 0.1' -format '%[fx:mean]' info: | tail -n 1
}
menu_open() { awk "BEGIN { exit !($(drawn_above_icon) > 0.1) }"; }
before=$(drawn_above_icon)
check "nothing drawn above the icon before ($before)" awk "BEGIN { exit !($before < 0.05) }"
xdotool mousemove "$ix" "$iy" click 3
check "a right click opens the menu the panel draws" wait_until 5 menu_open
sleep 0.5
xdotool key k
await_exit 5
check "its Kilép ends the program with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
scenario_end
