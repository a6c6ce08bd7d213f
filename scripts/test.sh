#!/usr/bin/env bash
# Builds everything and runs every test. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh core

echo "== style"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null)
if [[ ${#sources[@]} -gt 0 ]]; then
  clang-format --dry-run -Werror "${sources[@]}"
fi

echo "== core (AddressSanitizer, UBSan)"
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug

# The editions add their own stages beside this file.
for stage in scripts/test-fuzz.sh scripts/test-windows.sh scripts/test-linux.sh scripts/test-package.sh scripts/test-faults.sh; do
  if [[ -f "$stage" ]]; then
    echo "== ${stage}"
    bash "$stage"
  fi
done
echo "All tests passed."
