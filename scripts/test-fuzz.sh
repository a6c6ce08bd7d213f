#!/usr/bin/env bash
# Every reader of outside input under libFuzzer, 30 s each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/fuzz/run.sh --seconds 30
