# The Linux edition under faults: starting the program as root or as an
# unprivileged user, in a private mount namespace when a scenario needs to
# change what the program sees, and driving it from outside.
# Source from a scenario:
#   source "$here/linux_lib.sh"   (it sources the Linux edition's driver,
#                                  tests/e2e/linux_driver.sh)
FAULTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$FAULTS_DIR/../e2e/linux_driver.sh"
source "$FAULTS_DIR/common.sh"

# File modes do not bind root, and the CI runs as root: faults that need a
# refused open or write run the program as this unprivileged user.
FAULT_UID=65534
FAULT_GID=65534

# The unprivileged user must reach the program and its work folders, and
# the checkout may sit in a folder closed to others (/root): it runs a copy,
# made in the work folder when the scenario begins.
FAULT_BIN=""
_faults_copy_program() {
  chmod 755 "$E2E_WORK"
  mkdir -p "$E2E_WORK/bin"
  cp "$PIRKAMERO_BIN" "$E2E_WORK/bin/pirkamero"
  chmod 755 "$E2E_WORK/bin/pirkamero"
  FAULT_BIN="$E2E_WORK/bin/pirkamero"
}
scenario_on_begin _faults_copy_program

# A folder under the work folder owned by the unprivileged user.
user_dir() {
  mkdir -p "$1"
  chown "$FAULT_UID:$FAULT_GID" "$1"
}

# launch TRACE CWD [--user] [--config DIR] [--ns 'COMMANDS'] [--no-wait]
# Starts the program in CWD with its trace in TRACE and sets LAUNCHED_PID
# (the program's own pid). --user runs it as the unprivileged user; --ns
# runs it in a private mount namespace after COMMANDS (sh, as root, in
# CWD), e.g. a bind mount over /proc/meminfo or a small file system.
# Waits for the first traced tick unless --no-wait.
launch() {
  local trace=$1 cwd=$2
  shift 2
  local user=0 config="$E2E_WORK/config" ns="" wait=1
  while (($#)); do
    case "$1" in
      --user) user=1; shift ;;
      --config) config=$2; shift 2 ;;
      --ns) ns=$2; shift 2 ;;
      --no-wait) wait=0; shift ;;
      *) echo "launch: unknown $1" >&2; return 2 ;;
    esac
  done
  local -a run=(env LC_ALL=C.UTF-8 PIRKAMERO_TRACE=1 XDG_CONFIG_HOME="$config"
    HOME="$cwd" QT_QPA_PLATFORM=xcb "$FAULT_BIN")
  if ((user)); then
    run=(setpriv --reuid="$FAULT_UID" --regid="$FAULT_GID" --clear-groups "${run[@]}")
  fi
  : >"$trace"
  if [[ -n "$ns" ]]; then
    (cd "$cwd" && exec unshare -m sh -c "$ns"' && exec "$@"' sh "${run[@]}") 2>"$trace" &
  else
    (cd "$cwd" && exec "${run[@]}") 2>"$trace" &
  fi
  LAUNCHED_PID=$!
  ((wait)) || return 0
  wait_until 20 grep -q '^pirkamero: tick:' "$trace"
}

# The same, as the scenario's one program (PROG_PID and PROG_TRACE of the
# edition's driver, so its helpers apply).
launch_program() {
  local cwd=$1
  shift
  launch "$PROG_TRACE" "$cwd" "$@"
  local rc=$?
  PROG_PID=$LAUNCHED_PID
  return $rc
}

# The main window of that program (its name ends in "szabad").
main_window_of() { xdotool search --all --pid "$1" --name 'szabad$' 2>/dev/null | head -n 1; }
main_window_exists_of() { test -n "$(main_window_of "$1")"; }
# Each showing builds the main window afresh, under a new id: read it again.
main_window_shown_of() { window_visible "$(main_window_of "$1")"; }
# The caption the main window shows, or, while it is hidden and so does not
# exist, the one it is built with at its next showing: the latest traced.
main_caption_of() {
  local win
  win=$(main_window_of "$1")
  if [[ -n "$win" ]]; then
    xdotool getwindowname "$win"
  else
    grep -o 'caption=\[[^]]*\]' "$2" | tail -n 1 | sed 's/^caption=\[\(.*\)\]$/\1/'
  fi
}
window_hidden() { [[ -n "$1" ]] && ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# Moves TrackBar1 to its first position (200 ms) with real input: shows the
# window with a double-click, where the first activation puts the focus on
# TrackBar1, presses Home, and hides the window again. TRACE is the
# program's trace, where Label4's new text shows.
fast_interval_of() {
  local pid=$1 trace=$2 win
  tray_double_click_of "$pid" || return 1
  wait_until 10 main_window_exists_of "$pid" || return 1
  win=$(main_window_of "$pid")
  wait_until 5 window_visible "$win" || return 1
  sleep 0.4
  xdotool windowactivate --sync "$win" 2>/dev/null
  sleep 0.2
  xdotool key Home
  wait_until 5 grep -q 'label4: Frissítés: 200 ms' "$trace" || return 1
  click_close_button "$win"
  wait_until 5 window_hidden "$win"
}

# Ticks per second over the next SECONDS, from the trace.
tick_rate() {
  local trace=$1 seconds=$2 before after
  before=$(grep -c '^pirkamero: tick:' "$trace" || true)
  sleep "$seconds"
  after=$(grep -c '^pirkamero: tick:' "$trace" || true)
  echo $(((after - before) / seconds))
}

# Swaps two paths in one step (renameat2 with RENAME_EXCHANGE), whatever
# each is: a file, a folder, a link, a FIFO. A tick at 200 ms then never
# finds the name missing and creates a new file that a second step would
# throw away with its line.
exchange_paths() {
  python3 -c 'import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
here = -100  # AT_FDCWD
if libc.renameat2(here, os.fsencode(sys.argv[1]), here, os.fsencode(sys.argv[2]), 2) != 0:
    sys.exit("exchange_paths: " + os.strerror(ctypes.get_errno()))' "$1" "$2"
}

# Lines of the log the program reports as accepted, and refused.
log_ok_count() { grep -c ' log=ok$' "$1" || true; }
log_failed_count() { grep -c ' log=failed$' "$1" || true; }
