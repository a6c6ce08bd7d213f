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

if [[ -f "scripts/run-${edition}.sh" ]]; then
  exec bash "scripts/run-${edition}.sh"
fi
echo "The ${edition} edition is not built yet: only the core library exists so far." >&2
echo "Run 'bash scripts/test.sh' to build it and run its tests." >&2
exit 1
