#!/usr/bin/env bash
# End to end: the windows at other densities. The layout is given in pixels
# at 96 dots per inch; at each density given (default 96 120 144 192) the
# main window's client area, its controls, its painted parts (through their
# accessible items) and the About window are where the 96 layout scaled by
# ScaleToDpi puts them (each edge v * dpi / 96, a half away from zero), and
# every button's text fits it. Then, at 96, a density change as a move to
# another monitor sends it: to 144 and back, shown, and to 144 while hidden.
# A screenshot of each window at each density goes to $E2E_ARTIFACTS.
#
# How Wine 8 sets a density: LogPixels (DWORD) in HKCU\Control Panel\Desktop
# is read by each process when it starts. Changed while the wineserver runs,
# a process started after it answers GetDpiForSystem and the screen's
# LOGPIXELSY with the new value, and the program, started again, lays itself
# out at it; but GetDpiForWindow asked from another process (the probe) of
# the program's window still answers the old one, until the wineserver is
# stopped, and with it the desktop process it started (explorer.exe
# /desktop); started anew, all agree. So after each change the wineserver
# of this prefix is stopped (wineserver -k) and everything starts anew. The
# scenario has a prefix of its own, so that no other scenario meets a
# density left behind.
#
# The program runs with a fake /proc/meminfo at a red level, so that the
# warning (Label7) is painted and has its item.
# scenario: timeout=600
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"
scenario_begin e2e_scale
start_desktop || exit 1

export WINEPREFIX="$E2E_WORK/prefix"
scenario_cleanup() { wineserver -k 2>/dev/null || true; }
wineboot -i >/dev/null 2>&1
wineserver -w

fake="$E2E_WORK/meminfo"
set_free_share 5 "$fake"
artifacts=${E2E_ARTIFACTS:-$E2E_WORK}
dpis=("$@")
((${#dpis[@]})) || dpis=(96 120 144 192)

# v * dpi / 96 to the nearest pixel, a half away from zero (v >= 0 here).
s() { echo $((($1 * $2 * 2 + 96) / 192)); }
# "l t r b" at 96 scaled edge by edge.
scale_box() {
  local l t r b
  read -r l t r b <<<"$1"
  echo "$(s "$l" "$2") $(s "$t" "$2") $(s "$r" "$2") $(s "$b" "$2")"
}

# Stops the program and the wineserver, sets LogPixels, starts the program
# (its window shown) at that density.
at_density() {
  stop_program
  wineserver -k 2>/dev/null
  wineserver -w
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null
  wineserver -w
  ICON_XY=""
  start_program_in_namespace "$E2E_WORK" "$fake" || return 1
  show_window_from_menu
}

same() { [[ "$1" == "$2" ]]; }
client_size() { probe form "$1" | awk '{ print $1 }'; }

# The main window's controls: class, text, left top right bottom at 96.
CONTROLS='TrackBar1|msctls_trackbar32||0 144 289 177
Button1|Button|Nulláz|120 128 169 145
TrackBar2|msctls_trackbar32||0 192 289 209
CheckBox1|Button|Naplózás|224 128 289 145
CheckBox2|Button|Automatikus indítás|176 168 289 185'
# Painted parts of a fixed size: role, name, left top right bottom at 96.
FIXED='Gauge1|progress bar|Felhasználható fizikai memória:|8 40 281 65
Gauge2|progress bar|Minimum|8 104 137 121
Gauge3|progress bar|Maximum|152 104 281 121
Label5|static text|Maximum|152 88 281 101
Label6|static text|Minimum|8 88 137 101
Label7|static text|Figyelem! Nagyon alacsony érték!|8 72 281 88'
# Labels as wide as their texts: a pattern of the name, left and top at 96;
# 13 high, their room up to the client's right edge.
AUTO='Label2|^Összes fizikai memória: |8 0
Label1|^Felhasználható fizikai memória: [0-9]|8 24
Label4|^Frissítés: |8 128
Label3|^Átlátszóság$|8 176'

# "l t r b" of the first accessible item of ROLE whose name matches.
item_box() { awk -F'|' -v role="$2" -v name="$3" '$1 == role && $2 ~ name { print $3; exit }' "$1"; }

# Every position and size of the main window at DPI; WHAT names the case.
check_main_layout() {
  local dpi=$1 what=$2 name class text box role pattern found want l t r b
  local width height left top right bottom buttons width_ ideal fits
  in_room() { [[ -n "$right" ]] && ((left == l && top == t && bottom == b && right > left && right <= width)); }
  width=$(s 289 "$dpi") height=$(s 209 "$dpi")
  check "$what: the client area is ${width}x$height" same "$(client_size class:PirkameroTForm1)" \
    "client=${width}x$height"

  probe children class:PirkameroTForm1 >"$E2E_WORK/children.txt"
  while IFS='|' read -r name class text box; do
    read -r l t r b <<<"$(scale_box "$box" "$dpi")"
    want=$(printf '%s\t%s\t%s %s %s %s' "$class" "$text" "$l" "$t" $((r - l)) $((b - t)))
    found=$(awk -F'\t' -v c="$class" -v t="$text" '$1 == c && $2 == t {
      split($3, b, " "); print b[1], b[2], b[1] + b[3], b[2] + b[4] }' "$E2E_WORK/children.txt" | paste -sd, -)
    check "$what: $name at $l $t $r $b (found ${found:-none})" grep -qxF "$want" "$E2E_WORK/children.txt"
  done <<<"$CONTROLS"

  probe accboxes class:PirkameroTForm1 >"$E2E_WORK/items.txt"
  while IFS='|' read -r name role text box; do
    want=$(scale_box "$box" "$dpi")
    found=$(awk -F'|' -v role="$role" -v name="$text" '$1 == role && $2 == name { print $3; exit }' "$E2E_WORK/items.txt")
    check "$what: $name ($role) at $want (found ${found:-none})" same "$found" "$want"
  done <<<"$FIXED"
  while IFS='|' read -r name pattern box; do
    read -r l t <<<"$box"
    found=$(item_box "$E2E_WORK/items.txt" 'static text' "$pattern")
    read -r left top right bottom <<<"$found"
    l=$(s "$l" "$dpi") b=$(s $((t + 13)) "$dpi") t=$(s "$t" "$dpi")
    check "$what: $name at $l $t, bottom $b, right within $width (found ${found:-none})" in_room
  done <<<"$AUTO"

  probe fits class:PirkameroTForm1 >"$E2E_WORK/fits.txt"
  buttons=$(grep -c . "$E2E_WORK/fits.txt")
  check "$what: three buttons answer their ideal size ($buttons)" test "$buttons" -eq 3
  while IFS=$'\t' read -r text width_ ideal fits; do
    check "$what: '$text' fits its box (ideal $ideal, width $width_)" test "$fits" = 1
  done <"$E2E_WORK/fits.txt"
}

# A screenshot of a window by its outer rectangle on the screen (a layered
# window is read from the root).
keep_screenshot() {
  local l t r b
  read -r l t r b < <(probe rect "$1") || return 1
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" "$2" 2>/dev/null
}

for dpi in "${dpis[@]}"; do
  check "$dpi dpi: the program starts and 'Ablakban' shows the window" at_density "$dpi" || continue
  check "$dpi dpi: Wine draws the window at $dpi ($(probe dpi class:PirkameroTForm1))" \
    same "$(probe dpi class:PirkameroTForm1 | cut -d' ' -f1-3)" \
    "window=$dpi system=$dpi logpixels=$dpi" || continue
  check_main_layout "$dpi" "$dpi dpi"
  keep_screenshot class:PirkameroTForm1 "$artifacts/scale-$dpi-main.png"

  check "$dpi dpi: Alt+S then N opens the About window" open_about_by_keys || continue
  width=$(s 193 "$dpi") height=$(s 248 "$dpi")
  check "$dpi dpi: the About window's client area is ${width}x$height" \
    same "$(client_size class:PirkameroTForm2)" "client=${width}x$height"
  read -r l t r b <<<"$(scale_box '40 184 153 225' "$dpi")"
  about_button=$(probe children class:PirkameroTForm2 | awk -F'\t' '$1 == "Button" {
    split($3, b, " "); print $2 "|" b[1], b[2], b[1] + b[3], b[2] + b[4] }')
  check "$dpi dpi: its OK button at $l $t $r $b ($about_button)" same "$about_button" "OK|$l $t $r $b"
  keep_screenshot class:PirkameroTForm2 "$artifacts/scale-$dpi-about.png"
  xdotool key Return
  wait_until 5 about_hidden
done

# --- A move to a monitor of another density, at 96: the window takes the
# suggested rectangle's left and top, the client area and the layout of the
# new density; and back.
check "96 dpi again: the program starts and 'Ablakban' shows the window" at_density 96 || {
  scenario_end
  exit
}
placed_at() {
  local l t r b
  read -r l t r b < <(probe rect class:PirkameroTForm1)
  [[ $l -eq $1 && $t -eq $2 ]]
}
read -r l t r b < <(probe rect class:PirkameroTForm1)
W=$((r - l)) H=$((b - t))
while read -r dpi left top; do
  check "WM_DPICHANGED to $dpi with the rectangle at $left $top is answered" \
    probe dpichanged class:PirkameroTForm1 "$dpi" "$left" "$top" \
    $((left + $(s "$W" "$dpi"))) $((top + $(s "$H" "$dpi")))
  check "after it the window is at $left $top ($(probe rect class:PirkameroTForm1))" \
    wait_until 3 placed_at "$left" "$top"
  check_main_layout "$dpi" "moved to $dpi dpi"
done <<'TABLE'
144 120 90
96 200 150
TABLE
keep_screenshot class:PirkameroTForm1 "$artifacts/scale-back-to-96-main.png"

# Hidden, its contents are released; a density change meanwhile is what it
# is built at when shown again.
check "the close button hides the main window" hide_main
check "hidden, WM_DPICHANGED to 144 is answered" \
  probe dpichanged class:PirkameroTForm1 144 150 100 $((150 + $(s "$W" 144))) $((100 + $(s "$H" 144)))
check "shown again" show_window_from_menu
check "at the rectangle's left and top ($(probe rect class:PirkameroTForm1))" \
  wait_until 3 placed_at 150 100
check_main_layout 144 "changed to 144 dpi while hidden, shown again"
keep_screenshot class:PirkameroTForm1 "$artifacts/scale-hidden-to-144-main.png"

scenario_end
