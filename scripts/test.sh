#!/usr/bin/env bash
# Builds everything and runs every test. Each stage installs what it needs
# and runs even when an earlier one failed; the end is one line a stage with
# its result and time, and the exit status is non-zero when any failed.
# Usage: scripts/test.sh [--stage NAME]...   (style, core, fuzz, windows,
#   linux, package, faults, chaos; every stage unless named)
set -uo pipefail
cd "$(dirname "$0")/.."

only=()
while [[ $# -gt 0 ]]; do
  if [[ "$1" == "--stage" && $# -ge 2 ]]; then
    only+=("$2")
    shift 2
  else
    echo "test.sh: usage: scripts/test.sh [--stage NAME]..." >&2
    exit 2
  fi
done
wanted() {
  [[ ${#only[@]} -eq 0 ]] && return 0
  local name
  for name in "${only[@]}"; do [[ "$name" == "$1" ]] && return 0; done
  return 1
}

summary=()
failed=0
run_stage() {
  local name=$1 started=$SECONDS result
  shift
  echo "== $name"
  if "$@"; then result=passed; else result=FAILED; failed=1; fi
  summary+=("stage: $name $result in $((SECONDS - started)) s")
  echo "== $name: $result"
}

style() {
  bash scripts/deps.sh core || return 1
  local sources
  mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null)
  [[ ${#sources[@]} -eq 0 ]] || clang-format --dry-run -Werror "${sources[@]}"
}

# The core under AddressSanitizer and UBSan.
core() {
  bash scripts/deps.sh core &&
    cmake --preset debug >/dev/null &&
    cmake --build --preset debug &&
    ctest --preset debug
}

for name in "${only[@]}"; do
  case "$name" in
    style | core | fuzz | windows | linux | package | faults | chaos) ;;
    *) echo "test.sh: no stage '$name'" >&2; exit 2 ;;
  esac
done
wanted style && run_stage style style
wanted core && run_stage core core
# The other stages live beside this file; a missing one fails its stage.
for stage in fuzz windows linux package faults chaos; do
  wanted "$stage" && run_stage "$stage" bash "scripts/test-$stage.sh"
done

echo "== summary"
printf '%s\n' "${summary[@]}"
if ((failed)); then
  echo "Some stages failed."
  exit 1
fi
echo "All tests passed."
