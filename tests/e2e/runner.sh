# The loop of the scenario runners: each scenario (a script beside the
# runner, in $here) runs in a bash of its own under a time limit, and its
# outcome is counted. Source it; set AFTER_EACH to a command that tidies up
# after every scenario.
passed=0
failed=()
run() { # run NAME SECONDS [ARGS...]
  local name=$1 limit=$2
  shift 2
  if timeout "$limit" bash "$here/$name.sh" "$@"; then
    passed=$((passed + 1))
  else
    failed+=("$name")
  fi
  ${AFTER_EACH:-true}
}
# Prints the tally under TITLE; fails when any scenario failed.
finish() {
  echo "$1: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
  ((${#failed[@]} == 0))
}
