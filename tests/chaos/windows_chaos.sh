#!/usr/bin/env bash
# The Windows edition's chaos run for five minutes, under Wine, in the
# chaos stage of the test command. The seed is
# PIRKAMERO_CHAOS_SEED's, or one drawn for this run; either way it is
# printed, and --seed of run.sh replays it. The Wine prefix is the chaos
# run's own, prepared here when it is not there yet.
# scenario: timeout=600
set -u
here=$(cd "$(dirname "$0")" && pwd)
seed=${PIRKAMERO_CHAOS_SEED:-$(($(date +%s%N) % 2147483648))}
exec bash "$here/windows.sh" 5 "$seed"
