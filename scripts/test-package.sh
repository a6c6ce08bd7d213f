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

failed=0
echo "== package: Linux"
bash tests/package/linux.sh "dist/pirkamero_${version}_amd64.deb" || failed=1
# The .deb built on Debian 12 is for Debian 13 too: it is installed and run
# in a fresh Debian 13 root. One built on Debian 13 is for it and later.
case "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" in
  bookworm)
    bash tests/package/linux_on_release.sh trixie "dist/pirkamero_${version}_amd64.deb" || failed=1
    ;;
  *) echo "  SKIP the package on the next Debian release: built on $(. /etc/os-release && echo "$PRETTY_NAME"), checked here alone" ;;
esac
echo "== package: Windows"
bash tests/package/windows.sh "dist/pirkamero-${version}-setup.exe" \
  "dist/pirkamero-${version}-portable.zip" || failed=1
exit "$failed"
