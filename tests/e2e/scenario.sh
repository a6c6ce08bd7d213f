# The bookkeeping every scenario shares, on both editions and in the fault
# and package suites: its checks and their tally, its bracket (a head that
# makes its work folder and arranges the clean-up, a last line that gives
# its exit status from the tally). The editions' drivers source it; sourcing
# it only defines what is below.
#
#   scenario_begin NAME     # "== NAME", $E2E_WORK made, clean-up at exit
#   check "what" cmd...     # "ok   - what" or "FAIL - what"; cmd's status
#   require "what" cmd...   # the same; on a failure the scenario ends there
#   scenario_end            # "NAME: P passed, F failed"; exits 0 when none failed
#
# The clean-up at exit runs the steps given to scenario_on_exit (latest
# first), then the edition's stop_program, the scenario's own
# scenario_cleanup when it defines one, desktop_stop, and removes $E2E_WORK.
# Every process is stopped by its own process id.

E2E_PASSED=0
E2E_FAILED=0
E2E_WORK=""
SCENARIO_NAME=""
_scenario_begin_steps=()
_scenario_exit_steps=()

pass() {
  echo "ok   - $*"
  E2E_PASSED=$((E2E_PASSED + 1))
}
fail() {
  echo "FAIL - $*"
  E2E_FAILED=$((E2E_FAILED + 1))
}
# check "what" command...: one assertion; returns the command's status, so
# a step the rest depends on can end the scenario with || exit.
check() {
  local what=$1
  shift
  if "$@"; then
    pass "$what"
  else
    fail "$what"
    return 1
  fi
}
# A check the rest of the scenario depends on: on failure it ends there.
require() { check "$@" || scenario_end; }

# Steps of the drivers and libraries, run by scenario_begin once the work
# folder is there (e.g. the paths they keep in it).
scenario_on_begin() { _scenario_begin_steps+=("$*"); }
# Steps run at exit before the common clean-up, latest first.
scenario_on_exit() { _scenario_exit_steps+=("$*"); }

scenario_begin() {
  SCENARIO_NAME=$1
  E2E_WORK=$(mktemp -d /tmp/pirkamero-e2e.XXXXXX)
  trap _scenario_exit EXIT
  echo "== $SCENARIO_NAME"
  local step
  for step in "${_scenario_begin_steps[@]}"; do eval "$step"; done
}

_scenario_exit() {
  local i
  for ((i = ${#_scenario_exit_steps[@]} - 1; i >= 0; i--)); do
    eval "${_scenario_exit_steps[i]}"
  done
  _scenario_exit_steps=()
  declare -F stop_program >/dev/null && stop_program
  declare -F scenario_cleanup >/dev/null && scenario_cleanup
  declare -F desktop_stop >/dev/null && desktop_stop
  if [[ -n "$E2E_WORK" ]]; then
    chmod -R u+w "$E2E_WORK" 2>/dev/null
    rm -rf "$E2E_WORK"
  fi
}

# The last line of every scenario: its tally; ends it, failed when any
# check failed.
scenario_end() {
  echo "${SCENARIO_NAME:-$(basename "$0" .sh)}: $E2E_PASSED passed, $E2E_FAILED failed"
  exit $((E2E_FAILED > 0))
}
