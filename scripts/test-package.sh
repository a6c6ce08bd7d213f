#!/usr/bin/env bash
# The packages: builds them with scripts/package.sh (on the builds the
# editions' stages made), then installs, runs and removes the Debian package
# on this machine (and on Debian 13 when this is Debian 12) and the Windows
# installer under Wine. Needs root (or sudo) for apt-get. Exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh core linux windows desktop package

bash scripts/package.sh
source build/release/packaging/release.env
version=$PIRKAMERO_VERSION
# The Windows scenarios read the windows through the probe.
cmake --build --preset windows --target winprobe >/dev/null

# The package scenarios (tests/package/) read the files from here.
export PIRKAMERO_DEB=$PWD/dist/pirkamero_${version}_amd64.deb
export PIRKAMERO_SETUP=$PWD/dist/pirkamero-${version}-setup.exe
export PIRKAMERO_PORTABLE=$PWD/dist/pirkamero-${version}-portable.zip
# The .deb built on Debian 12 is for Debian 13 too: it is installed and run
# in a fresh Debian 13 root (package.linux_on_release, registered on Debian
# 12 only). One built on Debian 13 is for it and later.
case "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" in
  bookworm) ;;
  *) echo "  SKIP the package on the next Debian release: built on $(. /etc/os-release && echo "$PRETTY_NAME"), checked here alone" ;;
esac
echo "== package: Linux and Windows"
bash scripts/test-scenarios.sh package
