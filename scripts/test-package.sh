#!/usr/bin/env bash
# The packages: builds them with scripts/package.sh (on the builds the
# editions' stages made), then installs, runs and removes the Debian package
# on this machine and the Windows installer under Wine. Needs root (or sudo)
# for apt-get. Exits non-zero on any failure.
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
echo "== package: Windows"
bash tests/package/windows.sh "dist/pirkamero-${version}-setup.exe" \
  "dist/pirkamero-${version}-portable.zip" || failed=1
exit "$failed"
