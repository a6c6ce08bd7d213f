#!/usr/bin/env bash
# Builds the program and starts it. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

edition=linux
for arg in "$@"; do
  case "$arg" in
    --windows) edition=windows ;;
    --linux) edition=linux ;;
    *) echo "usage: scripts/run.sh [--linux | --windows]" >&2; exit 2 ;;
  esac
done

exec bash "scripts/run-${edition}.sh"
