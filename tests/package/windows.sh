#!/usr/bin/env bash
# The Windows installer and the portable archive, under Wine on the virtual
# desktop with the tray host: a silent install; the installed program started
# from its Start-menu shortcut, where a tick of autostart is refused (Wine
# makes every file its user's); an upgrade over the running copy that keeps
# a registration for log-on made by hand; a silent uninstall that removes
# it; and an uninstall that leaves a "Kolbrix" value naming another program
# alone. Uses a Wine prefix of its own.
# Usage: tests/package/windows.sh [SETUP_EXE PORTABLE_ZIP] (default:
# $PIRKAMERO_SETUP and $PIRKAMERO_PORTABLE)
# scenario:
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
setup=$(readlink -f "${1:-${PIRKAMERO_SETUP:?usage: windows.sh SETUP_EXE PORTABLE_ZIP}}")
portable_zip=$(readlink -f "${2:-${PIRKAMERO_PORTABLE:?usage: windows.sh SETUP_EXE PORTABLE_ZIP}}")
build=$root/build/windows
source "$build/packaging/release.env"

export WINEPREFIX=$build/wineprefix-package
export LANG=C.UTF-8
unset LC_ALL
install_dir_unix="$WINEPREFIX/drive_c/Program Files/Pirkamérő"
install_dir='C:\Program Files\Pirkamérő'
export PIRKAMERO_EXE="$install_dir_unix/pirkamero.exe"
export WINPROBE_EXE=$build/tests/win/winprobe.exe

source "$root/tests/e2e/windows_driver.sh"
# No menu entries on this machine's desktop for what Wine installs.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"

shortcut_unix="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pirkamérő.lnk"
uninstall_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
run_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run'
other_pids=()
server_pid=""

# The host pids of a program file under this prefix, by the Windows path
# they were started with (Wine's processes show it as their first argument):
# what the clean-up ends.
pids_of() {
  local p
  for p in /proc/[0-9]*; do
    [[ $( { tr "\0" "\n" <"$p/cmdline"; } 2>/dev/null | head -n 1) == "$1" ]] || continue
    { tr "\0" "\n" <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    echo "${p#/proc/}"
  done
}
installed_pids() { pids_of "$install_dir\\pirkamero.exe"; }
# The program files of the prefix's processes, as Windows names them; fails
# when Wine could not be asked.
wine_programs() {
  local list
  list=$(wine "$WINPROBE_EXE" processes </dev/null 2>/dev/null) && [[ -n "$list" ]] || return 1
  tr -d '\r' <<<"$list" | cut -f2-
}
installed_running() { wine_programs | grep -qxF "$install_dir\\pirkamero.exe"; }
installed_ended() {
  local programs
  programs=$(wine_programs) && ! grep -qxF "$install_dir\\pirkamero.exe" <<<"$programs"
}

cleanup() {
  local pid
  for pid in $(installed_pids) "${other_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
scenario_begin package/windows
scenario_on_exit cleanup

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "== package: preparing the Wine prefix"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi

# One persistent server for the prefix, in the foreground so that its pid is
# ours to stop: any server of the prefix still running is ended first (its
# lock would make ours exit at once), and ours is ready once Wine can ask it
# for its processes. Debian's wrapper puts -p0 before our -p; the last wins.
start_wine_server() {
  wineserver -k 2>/dev/null
  wineserver -w
  wineserver -f -p >/dev/null 2>&1 &
  server_pid=$!
  wait_until 30 wine_server_answers
}
wine_server_answers() {
  kill -0 "$server_pid" 2>/dev/null && wine "$WINPROBE_EXE" processes </dev/null >/dev/null 2>&1 &&
    kill -0 "$server_pid" 2>/dev/null
}

# A registry key as reg.exe exports it, in UTF-8; fails when it is absent.
# Not regedit /E: Wine 10's regedit says an absent key in a message box and
# waits there for a press.
reg_export() {
  local out=$E2E_WORK/export.reg
  rm -f "$out"
  wine reg export "$1" "$(winepath -w "$out" 2>/dev/null)" /y </dev/null >/dev/null 2>&1
  [[ -s "$out" ]] && iconv -f UTF-16 -t UTF-8 "$out" | tr -d '\r'
}
# The data of one value of a key, unescaped; a number as "dword:...".
reg_value() {
  reg_export "$1" | awk -v name="\"$2\"=" 'index($0, name) == 1 {
    v = substr($0, length(name) + 1)
    if (v ~ /^".*"$/) { v = substr(v, 2, length(v) - 2); gsub(/\\"/, "\"", v); gsub(/\\\\/, "\\", v) }
    print v; found = 1; exit }
    END { exit !found }'
}
# Imports lines of a registry file (regedit's UTF-16 format).
reg_import() {
  local file=$E2E_WORK/import.reg
  { printf 'Windows Registry Editor Version 5.00\r\n\r\n'; printf '%s\r\n' "$@"; } |
    iconv -f UTF-8 -t UTF-16 >"$file"
  wine regedit /S "$(winepath -w "$file" 2>/dev/null)" >/dev/null 2>&1
}
set_run_value() {
  local escaped=${1//\\/\\\\}
  reg_import "[$run_key]" "\"Kolbrix\"=\"${escaped//\"/\\\"}\""
}

uninstall_value() { reg_value "$uninstall_key\\Pirkamero" "$1"; }
value_is() { [[ "$(uninstall_value "$1")" == "$2" ]]; }
run_value_is() { [[ "$(reg_value "$run_key" Kolbrix)" == "$1" ]]; }
run_value_absent() { ! reg_value "$run_key" Kolbrix >/dev/null; }
entries_named() { reg_export "$uninstall_key" | grep -cxF "\"DisplayName\"=\"$1\"" || true; }
uninstall_entry_gone() { ! reg_export "$uninstall_key\\Pirkamero" >/dev/null; }

# Started by its path, as Windows starts a Run value. Wine's start.exe cannot
# open a shortcut whose target has letters outside the ANSI code page, so
# the shortcut's target is read from the file instead.
start_installed() {
  (cd "$E2E_WORK" && exec wine "$install_dir\\pirkamero.exe" >>"$E2E_WORK/installed.log" 2>&1) &
  other_pids+=("$!")
}
# What to look at when the installed program did not come up.
installed_diagnosis() {
  local p
  echo "  Wine's processes:"
  wine_programs | sed 's/^/    /'
  echo "  host processes of this prefix:"
  for p in /proc/[0-9]*; do
    { tr "\0" "\n" <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    echo "    ${p#/proc/}: $({ tr "\0" " " <"$p/cmdline"; } 2>/dev/null)"
  done
  echo "  what Wine printed:"
  sed 's/^/    /' "$E2E_WORK/installed.log" 2>/dev/null | tail -n 20
}
# A shell link keeps its target path in UTF-16 too.
shortcut_names() {
  /usr/bin/python3 -c 'import sys
sys.exit(0 if sys.argv[2].encode("utf-16-le") in open(sys.argv[1], "rb").read() else 1)' "$1" "$2"
}
silent_install() { wine "$setup" /S >/dev/null 2>&1; }
# The uninstaller runs on from a copy of itself in the temporary folder
# (~nsu*.tmp\Un.exe), so its end is waited for by what it removes and then
# by the copy's own end: the next step must not meet a copy still running.
uninstaller_copy_running() { wine_programs | grep -qiE '\\~nsu[^\\]*\.tmp\\[^\\]+\.exe$'; }
uninstaller_copy_ended() { wine_programs >/dev/null && ! uninstaller_copy_running; }
silent_uninstall() {
  wine "$install_dir\\uninstall.exe" /S >>"$E2E_WORK/uninstall.log" 2>&1
  wait_until 60 uninstall_entry_gone && wait_until 30 uninstaller_copy_ended && return 0
  echo "  the uninstall did not end; Wine's processes:"
  wine_programs | sed 's/^/    /'
  echo "  the installation folder and the temporary one:"
  ls -la "$install_dir_unix" "$WINEPREFIX/drive_c/users/root/Temp" 2>&1 | sed 's/^/    /'
  echo "  what Wine printed:"
  tail -n 30 "$E2E_WORK/uninstall.log" | sed 's/^/    /'
  return 1
}

echo "== package: the Windows packages"
exe_strings=$(strings -el "$build/src/win/pirkamero.exe")
check "the program's version information is the project's ($PIRKAMERO_VERSION)" \
  grep -qxF "$PIRKAMERO_VERSION" <<<"$exe_strings"
check "the installer is named for it" \
  test "$(basename "$setup")" = "pirkamero-${PIRKAMERO_VERSION}-setup.exe"
check "the portable archive holds the program and a read-me, nothing else" \
  test "$(unzip -Z1 "$portable_zip" | sort | tr '\n' ' ')" = "OLVASSEL.txt pirkamero.exe "
unzip -q "$portable_zip" -d "$E2E_WORK/portable"
# Static: no runtime DLL of the compiler is needed beside it.
imports() { x86_64-w64-mingw32-objdump -p "$E2E_WORK/portable/pirkamero.exe" | sed -n 's/.*DLL Name: //p'; }
check "the portable program needs only system DLLs ($(imports | tr '\n' ' '))" \
  bash -c '! grep -qiE "libstdc|libgcc|libwinpthread" <<<"$0"' "$(imports)"

start_desktop || exit 1
# Every Wine command from here on talks to one server, started now that the
# display is up (its desktop process, which holds the tray, takes DISPLAY
# from the first program). Debian's wineserver otherwise quits as soon as
# its last program ends (-p0): between two commands of this scenario it
# would end the desktop process with its tray, and a program that starts
# while it shuts down is ended with it a moment later.
start_wine_server || { echo "FAIL - the Wine server of the prefix did not start"; exit 1; }

# What an interrupted earlier run may have left in this prefix.
[[ -e "$install_dir_unix/uninstall.exe" ]] && silent_uninstall
reg_value "$run_key" Kolbrix >/dev/null && wine reg delete "$run_key" /v Kolbrix /f >/dev/null 2>&1

echo "== package: silent install"
check "the installer runs silently with /S" silent_install
check "the program is in Program Files\\Pirkamérő" test -f "$install_dir_unix/pirkamero.exe"
check "with its uninstaller" test -f "$install_dir_unix/uninstall.exe"
check "the Start-menu shortcut is there" test -f "$shortcut_unix"
check "it points at the installed program" shortcut_names "$shortcut_unix" "$install_dir\\pirkamero.exe"
# The shortcut's working folder, from its StringData (absent without the
# HasWorkingDir flag): a standard user cannot write "mem.log" into the
# install folder, so the shortcut names each user's profile folder.
shortcut_working_dir() {
  /usr/bin/python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 20)[0]
at = 76
if flags & 0x01:  # HasLinkTargetIDList
    at += 2 + struct.unpack_from("<H", data, at)[0]
if flags & 0x02:  # HasLinkInfo
    at += struct.unpack_from("<I", data, at)[0]
unicode = flags & 0x80
for bit in (0x04, 0x08, 0x10):  # name, relative path, working folder
    if not flags & bit:
        continue
    count = struct.unpack_from("<H", data, at)[0]
    size = count * (2 if unicode else 1)
    raw = data[at + 2:at + 2 + size]
    at += 2 + size
    if bit == 0x10:
        print(raw.decode("utf-16-le" if unicode else "cp1252"))
        sys.exit(0)
sys.exit(1)
PY
}
shortcut_dir=$(shortcut_working_dir "$shortcut_unix")
check "it starts the program in the user's profile folder ($shortcut_dir)" \
  test "$shortcut_dir" = '%USERPROFILE%'
check "one uninstall entry named \"Pirkamérő\"" test "$(entries_named 'Pirkamérő')" = 1
while IFS='|' read -r name expected; do
  check "its $name is $expected" value_is "$name" "$expected"
done <<EOF
DisplayVersion|$PIRKAMERO_VERSION
Publisher|Pirkamérő fejlesztői
DisplayIcon|$install_dir\\pirkamero.exe,0
UninstallString|"$install_dir\\uninstall.exe"
QuietUninstallString|"$install_dir\\uninstall.exe" /S
EOF
size_kb=$(($(stat -c %s "$install_dir_unix/pirkamero.exe") / 1024))
estimated() { printf '%d' "0x$(uninstall_value EstimatedSize | sed -n 's/^dword://p')"; }
check "its EstimatedSize ($(estimated) kB) covers the program ($size_kb kB)" \
  bash -c '(($0 >= $1 && $0 < $1 + 1024))' "$(estimated)" "$size_kb"

echo "== package: the installed program"
start_installed
check "the installed program starts" wait_until 60 installed_running || installed_diagnosis
check "its icon docks in the tray" wait_until 60 icon_docked ||
  { echo "  icons docked: $(tray_icon_count)"; installed_diagnosis; }
check "its window is up (hidden)" wait_until 30 main_window_id
quoted="\"$install_dir\\pirkamero.exe\""
autostart_box_there() { probe texts class:PirkameroTForm1 | grep -qxF $'Button\tAutomatikus indítás'; }
check "its 'Automatikus indítás' box is there" wait_until 30 autostart_box_there
# Under Wine every file is owned by the user who runs Wine, who could
# replace it: even the installed copy may not be named by the machine-wide
# Run value, and a tick is refused.
probe press class:PirkameroTForm1 'Automatikus indítás'
check "ticking 'Automatikus indítás' brings an error box" wait_until 30 one_error_box
why="Cannot set data for 'Kolbrix': users other than administrators can change the program or its folder."
check "which says why" error_box_says "$why"
check "OK closes it" close_error_box
autostart_is() { [[ $(probe check class:PirkameroTForm1 'Automatikus indítás') == "$1" ]]; }
check "the box goes back" wait_until 10 autostart_is 0
check "no Run value is written" run_value_absent
# The registration that an administrators' install on Windows makes.
set_run_value "$quoted"
check "registered by hand, the installed path, quoted" run_value_is "$quoted"

echo "== package: installed again over the running copy"
check "the installer runs again" silent_install
check "it ended the running copy" installed_ended
check "whose icon left the tray" wait_until 10 tray_icons_at_most 0
check "the program is still installed" test -f "$install_dir_unix/pirkamero.exe"
check "there is still one uninstall entry" test "$(entries_named 'Pirkamérő')" = 1
check "the Run value is unchanged" run_value_is "$quoted"

echo "== package: silent uninstall"
start_installed
wait_until 30 installed_running
check "the uninstaller runs silently" silent_uninstall
check "it ended the running copy" installed_ended
files_gone() { [[ ! -e "$install_dir_unix/pirkamero.exe" && ! -e "$install_dir_unix/uninstall.exe" ]]; }
check "the files are gone" files_gone
check "and the folder" test ! -e "$install_dir_unix"
check "the shortcut is gone" test ! -e "$shortcut_unix"
check "no uninstall entry is left" test "$(entries_named 'Pirkamérő')" = 0
check "the Run value naming it is gone" run_value_absent

echo "== package: uninstall beside another program's \"Kolbrix\""
# A portable copy runs meanwhile: only the installed copy is ended.
(cd "$E2E_WORK/portable" && exec wine "$E2E_WORK/portable/pirkamero.exe" >/dev/null 2>&1) &
portable_pid=$!
other_pids+=("$portable_pid")
while read -r value; do
  silent_install
  set_run_value "$value"
  check "uninstalling with Kolbrix = $value: the uninstaller ends" silent_uninstall
  check "  and the value stays" run_value_is "$value"
done <<'EOF'
"C:\Tools\Pirkamero\pirkamero.exe"
C:\Other\other.exe --tray
EOF
check "the portable copy elsewhere still runs" kill -0 "$portable_pid"
kill "$portable_pid" 2>/dev/null
wait "$portable_pid" 2>/dev/null

scenario_end
