#!/usr/bin/env bash
# Runs the scenarios of one stage (windows, linux, faults, package): the
# shell scenarios registered with CTest by tests/e2e/CMakeLists.txt, one at
# a time in the order registered, each under its own time limit and with
# the environment the registration gives it; every line a scenario prints
# is shown. The stage's own script has built and set up what they need.
# Usage: scripts/test-scenarios.sh STAGE [CTEST ARGS...]
set -uo pipefail
cd "$(dirname "$0")/.."
stage=${1:?usage: scripts/test-scenarios.sh STAGE [CTEST ARGS...]}
shift
cmake -S tests/e2e -B build/e2e >/dev/null || exit 1
ctest --test-dir build/e2e -L "^${stage}\$" --no-tests=error --verbose "$@"
