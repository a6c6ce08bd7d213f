# Helpers for the GNOME Shell scenarios (gnome_shell.sh on X11,
# gnome_wayland.sh on Wayland): the shell's settings for a session with
# Debian's AppIndicator extension, its overview, and the menu it draws for
# the item. Source after panel_lib.sh.
GNOME_EXTENSION=ubuntu-appindicators@ubuntu.com

# The extension on, the welcome tour seen, as after a first log-on.
gnome_settings() {
  gsettings set org.gnome.shell enabled-extensions "['$GNOME_EXTENSION']"
  gsettings set org.gnome.shell disable-user-extensions false
  gsettings set org.gnome.shell welcome-dialog-last-shown-version "'999'"
}

# The shell on X11, in place of the one running. This machine may have
# logind's folder without logind behind it; the shell then waits for it. A
# mount namespace hides the folder from the shell.
shell_start() {
  panel_run shell unshare -m sh -c \
    'mount -t tmpfs none /run/systemd 2>/dev/null; exec gnome-shell --x11 --replace'
}

# The shell starts in its overview, which holds the keyboard. An Escape
# pressed while it is still coming in is lost (seen under load), so the
# shell is asked over D-Bus to leave it.
overview() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null
}
in_overview() { [[ "$(overview)" == *true* ]]; }
out_of_overview() { [[ "$(overview)" == *false* ]]; }
leave_overview() {
  wait_until 20 in_overview
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null &&
    wait_until 10 out_of_overview
}

# The menu the shell draws below the icon at ix iy, from a click; item N
# (1, 2, ...) chosen with the keyboard.
menu_choose() {
  local downs=$1 below="300x200+$((ix - 260))+$((iy + 12))"
  sleep 0.5 # a menu just closed is gone
  panel_box_shot menu-before "$below" && cp "$PANEL_BOX_SHOT" "$E2E_WORK/menu-before.png"
  xdotool mousemove "$ix" "$iy" click 1
  wait_until 10 drawn_since "$E2E_WORK/menu-before.png" "$below" || echo "    no menu drawn below the icon"
  sleep 0.3
  screenshot "$E2E_WORK/menu-$downs.png"
  local keys=()
  for ((k = 0; k < downs; k++)); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
}
log_lines() { cat "$E2E_WORK/mem.log" 2>/dev/null | wc -l; }

# Naplózás from the menu twice: the log fills, then stops.
gnome_menu_logging_checked() {
  menu_choose 1
  check "a click, then the first item: Naplózás writes mem.log" wait_until 5 logged
  menu_choose 1
  sleep 1.5
  local lines
  lines=$(log_lines)
  sleep 2
  check "the first item again: logging stops ($lines lines)" test "$(log_lines)" -eq "$lines"
}
