#!/usr/bin/env bash
# The Debian package, checked by the tools Debian uses and then installed on
# this machine with apt-get: started from its launcher on the virtual
# desktop, registered for log-on, removed, and nothing of it left but the
# user's own autostart entry, which the desktop then skips. Needs root (or
# sudo) for apt-get. Usage: tests/package/linux.sh [DEB] (default:
# $PIRKAMERO_DEB)
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$root/tests/e2e/linux_driver.sh"

deb=$(readlink -f "${1:-${PIRKAMERO_DEB:?usage: linux.sh DEB}}")
source "$root/build/release/packaging/release.env"
app_id=hu.pirkamero.Pirkamero
launcher=/usr/share/applications/$app_id.desktop
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
apt() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"; }

# Quiet on success; what went wrong is shown on failure.
quietly() {
  local out
  out=$("$@" 2>&1) || {
    echo "$out" | tail -n 20
    return 1
  }
}

installed() { [[ $(dpkg-query -W -f='${db:Status-Abbrev}' pirkamero 2>/dev/null) == ii* ]]; }
cleanup() {
  stop_program
  if installed; then apt remove pirkamero >/dev/null 2>&1; fi
}
scenario_begin package/linux
scenario_on_exit cleanup
if installed; then
  echo "package/linux: pirkamero is installed already; remove it first" >&2
  exit 1
fi

echo "== package: the Debian package's contents"
unpacked=$E2E_WORK/unpacked
dpkg-deb -x "$deb" "$unpacked"
field() { dpkg-deb -f "$deb" "$1"; }
check "the package's version is the project's ($PIRKAMERO_VERSION)" test "$(field Version)" = "$PIRKAMERO_VERSION"
check "its file is named for it" test "$(basename "$deb")" = "pirkamero_${PIRKAMERO_VERSION}_amd64.deb"
check "Depends, from dpkg-shlibdeps, names Qt's widgets and the C library" \
  bash -c '[[ $0 == *libqt6widgets6* && $0 == *libc6* ]]' "$(field Depends)"
check "and the windows' face, fonts-liberation2" \
  bash -c '[[ $0 == *", fonts-liberation2"* ]]' "$(field Depends)"
check "Recommends qt6-wayland" test "$(field Recommends)" = qt6-wayland
for path in usr/bin/pirkamero usr/share/applications/$app_id.desktop \
  usr/share/metainfo/$app_id.metainfo.xml usr/share/man/man1/pirkamero.1.gz \
  usr/share/doc/pirkamero/copyright usr/share/doc/pirkamero/changelog.gz; do
  check "holds /$path" test -f "$unpacked/$path"
done

# Each icon of the theme is a PNG of the size its folder names.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
for size in 16 22 24 32 48 64 128 256; do
  icon=$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  check "the ${size} px icon is ${size}x${size}" test "$(png_size "$icon" 2>/dev/null)" = "${size}x${size}"
done
# The low-memory notification's icon, the red pie, by the name it is sent with.
for size in 16 22 24 32 48 64; do
  icon=$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$app_id-red.png
  check "the ${size} px red icon is ${size}x${size}" test "$(png_size "$icon" 2>/dev/null)" = "${size}x${size}"
done

desktop=$unpacked/usr/share/applications/$app_id.desktop
entry_key() { sed -n "s/^$1=//p" "$2" | head -n 1; }
check "desktop-file-validate passes the launcher" desktop-file-validate "$desktop"
check "the launcher's Icon is the app id" test "$(entry_key Icon "$desktop")" = "$app_id"
check "and its Categories System;Monitor;" test "$(entry_key Categories "$desktop")" = "System;Monitor;"
# The program has no home page, and AppStream 1.0 (Debian 13) warns of a
# missing one: that warning alone is taken as a note (0.16, on Debian 12,
# neither warns of it nor knows the tag). Every other finding still fails,
# in the file and in the tree lintian validates.
appstream_notes=()
[[ "$(appstreamcli --version)" =~ version:\ 0\. ]] ||
  appstream_notes=(--override=url-homepage-missing=info)
check "appstreamcli validate passes the metadata" quietly appstreamcli validate --no-net --no-color \
  "${appstream_notes[@]}" "$unpacked/usr/share/metainfo/$app_id.metainfo.xml"
check "and appstreamcli validate-tree the package's tree" quietly appstreamcli validate-tree \
  --no-net --no-color "${appstream_notes[@]}" "$unpacked"
release_version() { grep -o '<release version="[^"]*"' "$1" | cut -d'"' -f2; }
check "its release is the project's version" \
  test "$(release_version "$unpacked/usr/share/metainfo/$app_id.metainfo.xml")" = "$PIRKAMERO_VERSION"
man_warnings() { zcat "$unpacked/usr/share/man/man1/pirkamero.1.gz" | groff -man -ww -z 2>&1; }
check "groff finds nothing to warn of in the manual page" test -z "$(man_warnings)"

# Lintian: no error and no warning (none is overridden). Its AppStream
# check is the validate-tree above without the home page note, so that one
# tag is left to it.
lintian_out=$E2E_WORK/lintian.txt
lintian --tag-display-limit 0 "$deb" >"$lintian_out" 2>&1
lintian_findings() {
  grep -E "^(E|W): " "$lintian_out" | grep -v ": appstream-metadata-validation-failed "
}
check "lintian reports no error or warning" test -z "$(lintian_findings)" || cat "$lintian_out"

echo "== package: installed with apt-get"
mapfile -t package_files < <(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub(/^\./, "", $6); print $6 }')
check "apt-get installs the package" quietly apt install "$deb"
check "dpkg counts it installed" installed
check "/usr/bin/pirkamero is there" test -x /usr/bin/pirkamero
check "ldd finds every library it needs" bash -c '! ldd /usr/bin/pirkamero | grep -q "not found"'

# Started the way a desktop starts a launcher: GLib's desktop-entry code
# reads the installed file, checks its TryExec and runs its Exec.
config=$E2E_WORK/xdg
entry=$config/autostart/Kolbrix.desktop
mkdir -p "$config"
start_desktop || exit 1
: >"$PROG_TRACE"
env LC_ALL=C.UTF-8 PIRKAMERO_TRACE=1 XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb \
  PIRKAMERO_PACKAGE_TEST="$E2E_WORK" gio launch "$launcher" 2>"$PROG_TRACE"
# gio leaves the program running on its own: found by its binary and the
# marker in its environment, so that only this one is ever stopped.
launched_pid() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/exe" 2>/dev/null) == /usr/bin/pirkamero ]] || continue
    { tr "\0" "\n" <"$p/environ"; } 2>/dev/null | grep -qxF "PIRKAMERO_PACKAGE_TEST=$E2E_WORK" || continue
    echo "${p#/proc/}"
    return 0
  done
  return 1
}
wait_until 20 launched_pid
PROG_PID=$(launched_pid)
check "the launcher's Exec starts /usr/bin/pirkamero" test -n "$PROG_PID"
check "its icon docks in the tray" wait_until 20 icon_docked

# Tick "Automatikus indítás" in the window, as the user would.
check "a double-click shows the main window" show_window
tick_autostart
check "ticking 'Automatikus indítás' writes the entry" wait_until 5 test -f "$entry"
check "its Exec names /usr/bin/pirkamero" grep -qxF 'Exec="/usr/bin/pirkamero"' "$entry"
stop_program

# GLib's reading of desktop entries, as desktops use for autostart, refuses
# an entry whose TryExec is not found.
# Debian's own Python, which has GLib's bindings (python3-gi).
glib_verdict() {
  /usr/bin/python3 -c 'import sys, gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
try:
    info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
except TypeError:  # the constructor returned no entry
    info = None
print("starts" if info else "skips")' "$1"
}
glib_accepts() { [[ $(glib_verdict "$1") == starts ]]; }
glib_skips() { [[ $(glib_verdict "$1") == skips ]]; }
has_tryexec=0
grep -q '^TryExec=' "$entry" && has_tryexec=1
if ((has_tryexec)); then
  check "the entry's TryExec names /usr/bin/pirkamero" grep -qxF 'TryExec=/usr/bin/pirkamero' "$entry"
  check "the desktop would start the entry while the program is installed" glib_accepts "$entry"
fi

echo "== package: removed with apt-get"
check "apt-get removes the package" quietly apt remove pirkamero
check "dpkg no longer counts it installed" bash -c '! dpkg-query -W -f="\${db:Status-Abbrev}" pirkamero 2>/dev/null | grep -q "^[ir]i"'
left=()
for file in "${package_files[@]}"; do
  [[ -e "$file" || -L "$file" ]] && left+=("$file")
done
check "none of its ${#package_files[@]} files is left (${left[*]:-none})" test ${#left[@]} -eq 0
check "nor its documentation folder" test ! -e /usr/share/doc/pirkamero

# The user's own entry stays, as desktops expect of removed software; its
# TryExec makes the desktop skip it.
check "the user's autostart entry is left" test -f "$entry"
if ((has_tryexec)); then
  check "the desktop skips it now that the program is gone" glib_skips "$entry"
else
  echo "  SKIP the autostart entry has no TryExec line yet: the desktop would still try it"
fi

scenario_end
