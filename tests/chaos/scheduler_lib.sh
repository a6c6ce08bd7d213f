# The chaos runs' scheduler: a seeded generator of its own (bash's RANDOM
# is also drawn by the harness, so it would not replay), the journal of
# steps, the tally of steps by kind and of invariant checks, and the report
# of a broken invariant. Sourcing it only defines what is below.
#
#   chaos_seed S              # the generator starts from S
#   chaos_draw N              # CHAOS_DRAW: 0..N-1, the next draw
#   chaos_draw_ms LOW HIGH    # CHAOS_DRAW: LOW..HIGH, the next draw
#   chaos_step KIND DETAIL    # journals and prints "t=..s #N KIND DETAIL"
#   chaos_holds NAME CMD...   # one invariant check; on a failure the run
#                             # reports and ends (chaos_broken)
# helper: the chaos runs' scheduler and journal

CHAOS_SEED=0
_chaos_state=0
_chaos_started=$SECONDS
_chaos_journal=()
_chaos_step_no=0
declare -A CHAOS_STEPS=()
declare -A CHAOS_CHECKS=()
CHAOS_CHECK_ORDER=()

chaos_seed() {
  CHAOS_SEED=$1
  _chaos_state=$(($1 & 0x7fffffff))
  _chaos_started=$SECONDS
}

# A linear congruential generator (the constants of the C standard's
# example rand), its upper bits taken: the same seed, the same draws. The
# draw lands in CHAOS_DRAW, not on stdout: a command substitution would run
# the generator in a child and lose its state.
chaos_draw() {
  _chaos_state=$(((_chaos_state * 1103515245 + 12345) & 0x7fffffff))
  CHAOS_DRAW=$(((_chaos_state >> 8) % $1))
}
chaos_draw_ms() { # LOW HIGH
  chaos_draw $(($2 - $1 + 1))
  CHAOS_DRAW=$(($1 + CHAOS_DRAW))
}

chaos_elapsed() { echo $((SECONDS - _chaos_started)); }
# The wall clock in seconds (with the microseconds) and in milliseconds.
now_s() { printf '%s' "$EPOCHREALTIME"; }
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

chaos_step() {
  local kind=$1
  shift
  _chaos_step_no=$((_chaos_step_no + 1))
  CHAOS_STEPS[$kind]=$((${CHAOS_STEPS[$kind]:-0} + 1))
  local line
  line=$(printf 't=%ss #%d %s %s' "$(chaos_elapsed)" "$_chaos_step_no" "$kind" "$*")
  _chaos_journal+=("$line")
  ((${#_chaos_journal[@]} > 20)) && _chaos_journal=("${_chaos_journal[@]:1}")
  echo "  $line"
}

# A note in the journal that is not a step of the scheduler (what the run
# saw or did to keep going).
chaos_note() {
  local line
  line=$(printf 't=%ss    %s' "$(chaos_elapsed)" "$*")
  _chaos_journal+=("$line")
  ((${#_chaos_journal[@]} > 20)) && _chaos_journal=("${_chaos_journal[@]:1}")
  echo "  $line"
}

chaos_holds() {
  local name=$1
  shift
  [[ -n ${CHAOS_CHECKS[$name]+set} ]] || CHAOS_CHECK_ORDER+=("$name")
  CHAOS_CHECKS[$name]=$((${CHAOS_CHECKS[$name]:-0} + 1))
  local began
  began=$(now_ms)
  "$@" && return 0
  # Whether it failed at once or only at a wait's end tells a refusal
  # from a program (or a peer) that did not answer.
  CHAOS_FAILED_CHECK="$* (failed after $(($(now_ms) - began)) ms)"
  chaos_broken "$name"
}

# The report of a broken invariant: the seed, the last steps, the state
# (the edition's chaos_state), then the run ends with its tally.
chaos_broken() {
  echo "FAIL - invariant broken: $1"
  [[ -z "${CHAOS_FAILED_CHECK:-}" ]] || echo "  the check: $CHAOS_FAILED_CHECK"
  echo "  seed: $CHAOS_SEED (replay: --seed $CHAOS_SEED)"
  echo "  the last ${#_chaos_journal[@]} steps:"
  printf '    %s\n' "${_chaos_journal[@]}"
  echo "  the state:"
  declare -F chaos_state >/dev/null && chaos_state | sed 's/^/    /'
  E2E_FAILED=$((E2E_FAILED + 1))
  chaos_summary
  scenario_end
}

chaos_summary() {
  local kind name
  echo "  steps by kind ($_chaos_step_no in all):"
  for kind in $(printf '%s\n' "${!CHAOS_STEPS[@]}" | sort); do
    printf '    %-22s %d\n' "$kind" "${CHAOS_STEPS[$kind]}"
  done
  echo "  invariant checks:"
  for name in "${CHAOS_CHECK_ORDER[@]}"; do
    printf '    %-50s %d\n' "$name" "${CHAOS_CHECKS[$name]}"
  done
}

# The run's steps, the same for both editions. Each edition gives KINDS and
# WEIGHTS (a kind and its weight each), a function step_KIND for each kind
# and step_close_box, and watch_for MS (its invariants watched for MS
# milliseconds).
#
#   chaos_pick BOX_OPEN   # one step drawn by weight; while the command
#                         # BOX_OPEN succeeds, a third of the draws close
#                         # the box instead
#   chaos_steps SECONDS BOX_OPEN [KIND...]
#                         # the steps for SECONDS: a first round of every
#                         # kind once (and each KIND given once more), in a
#                         # drawn order, so that what the program builds
#                         # once is built before the footprint's baseline;
#                         # then drawn by weight; after each, a watch of a
#                         # drawn 0.2 to 3 s
chaos_pick() {
  if "$1"; then
    chaos_draw 3
    if ((CHAOS_DRAW == 0)); then
      step_close_box
      return
    fi
  fi
  local total=0 w i
  for w in "${WEIGHTS[@]}"; do total=$((total + w)); done
  chaos_draw "$total"
  for i in "${!KINDS[@]}"; do
    ((CHAOS_DRAW < WEIGHTS[i])) && break
    CHAOS_DRAW=$((CHAOS_DRAW - WEIGHTS[i]))
  done
  "step_${KINDS[i]}"
}

chaos_steps() {
  local duration=$1 box_open=$2 i kind
  shift 2
  local first_round=("${KINDS[@]}" "$@")
  for ((i = ${#first_round[@]} - 1; i > 0; i--)); do
    chaos_draw $((i + 1))
    kind=${first_round[i]}
    first_round[i]=${first_round[CHAOS_DRAW]}
    first_round[CHAOS_DRAW]=$kind
  done
  while (($(chaos_elapsed) < duration)); do
    if ((${#first_round[@]})); then
      "step_${first_round[0]}"
      first_round=("${first_round[@]:1}")
    else
      chaos_pick "$box_open"
    fi
    chaos_draw_ms 200 3000
    watch_for "$CHAOS_DRAW"
  done
}
