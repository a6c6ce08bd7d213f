# shellcheck shell=bash
# The set-up the fault suite and the chaos run share: root, the packages,
# both editions built (the Windows one with its test helpers) and the Wine
# prefix of the fault scenarios, made once. Sourced by scripts/test-faults.sh
# and scripts/test-chaos.sh from the repository's root. fault_setup NAME
# [GROUP...] exits on a failure, with NAME in its messages; the GROUPs of
# scripts/deps.sh are installed besides the faults' own.

fault_setup() {
  local name=$1
  shift
  if [[ $(id -u) -ne 0 ]]; then
    echo "$name: the faults need root (mount namespaces, another user)" >&2
    exit 1
  fi
  bash scripts/deps.sh core linux windows desktop faults "$@"

  echo "== $name: build (the Linux edition)"
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target pirkamero

  echo "== $name: build (the Windows edition)"
  cmake --preset windows -DBUILD_TESTING=ON >/dev/null
  cmake --build --preset windows
  export WINEPREFIX=$PWD/build/windows/wineprefix-faults
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "== $name: preparing the Wine prefix"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  trap 'wineserver -k 2>/dev/null || true' EXIT
}
