#!/usr/bin/env bash
# The chaos run of each edition for five minutes (tests/chaos/): the faults
# together, at random moments drawn from one seed, the invariants checked
# all along. The seed is PIRKAMERO_CHAOS_SEED's, or else drawn from the
# commit under test, so that a run of the same tree takes the same steps
# and another commit other ones; it is printed, and
#   bash tests/chaos/run.sh --edition EDITION --minutes 5 --seed SEED
# replays a run. Set up as the fault suite is (root, both editions built).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fault_setup.sh
# The Linux run takes the panels in turn and talks on the bus.
fault_setup test-chaos.sh sni panels

if [[ -z ${PIRKAMERO_CHAOS_SEED:-} ]]; then
  commit=$(git rev-parse --short=7 HEAD 2>/dev/null || true)
  if [[ $commit =~ ^[0-9a-f]{7}$ ]]; then
    PIRKAMERO_CHAOS_SEED=$((16#$commit))
  else
    PIRKAMERO_CHAOS_SEED=$(($(date +%s%N) % 2147483648))
  fi
fi
export PIRKAMERO_CHAOS_SEED
echo "== chaos: seed $PIRKAMERO_CHAOS_SEED"
bash scripts/test-scenarios.sh chaos
