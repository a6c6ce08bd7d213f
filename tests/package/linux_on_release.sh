#!/usr/bin/env bash
# The Debian package on another Debian release: a fresh root of RELEASE is
# made with mmdebstrap from this machine's mirrors, the test's own tools are
# installed in it, and tests/package/linux.sh runs there on DEB, which
# apt-get then installs with that release's libraries, starts, registers for
# log-on and removes, as on this machine. The checkout is seen read-only in
# the root, at its own path.
#
# The root is entered through a mount and pid namespace of its own: its
# mounts and processes all go when that ends, whatever stops the run, and
# the root is then removed. Works inside the root of scripts/fresh-check.sh
# too. Needs root. Usage: tests/package/linux_on_release.sh RELEASE [DEB]
# (default: $PIRKAMERO_DEB)
# scenario: only-on=bookworm args=trixie
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
release=${1:?usage: linux_on_release.sh RELEASE DEB}
deb=$(readlink -f "${2:-${PIRKAMERO_DEB:?usage: linux_on_release.sh RELEASE DEB}}")

if [[ $(id -u) -ne 0 ]]; then
  exec sudo bash "$0" "$release" "$deb"
fi
if ! command -v mmdebstrap >/dev/null; then
  bash "$root/scripts/deps.sh" package
fi

source "$root/scripts/lib/debian_root.sh"
work=$root/build/package-on/$release
base=$work/root
mkdir -p "$work"
debian_sources "$release" >"$work/sources.list"
debian_aptopts

cleanup() {
  set +e
  root_namespace_end
  if root_has_mounts "$base"; then
    echo "linux_on_release.sh: something is still mounted under $base; left in place" >&2
    return
  fi
  rm -rf "$base"
}
if root_has_mounts "$base"; then
  echo "linux_on_release.sh: $base has mounts under it; unmount them first" >&2
  exit 1
fi
rm -rf "$base"

# In the root: the test's tools, then the test; then what it ran with.
in_root='set -e
bash "$1/scripts/deps.sh" desktop debcheck >/dev/null
echo "== package: on $(. /etc/os-release && echo "$PRETTY_NAME")"
bash "$1/tests/package/linux.sh" "$2"
dpkg-query -W -f="  (it ran with \${Package} \${Version})\n" libc6 libqt6widgets6'

inside='set -e
base=$1 root=$2 deb=$3 release=$4 sources=$5 in_root=$6
shift 6
source "$root/scripts/lib/debian_root.sh"
mount --make-rprivate /
started=$SECONDS
mmdebstrap --variant=minbase --quiet "$@" "$release" "$base" - <"$sources"
cp -L /etc/resolv.conf "$base/etc/resolv.conf"
# The packages this machine has downloaded, linked in to spare downloads.
find /var/cache/apt/archives -maxdepth 1 -name "*.deb" -exec cp -l -n -t "$base/var/cache/apt/archives" {} + 2>/dev/null || true
# The package as a download would be, in the root'"'"'s own /tmp.
cp "$deb" "$base/tmp/"
mkdir -p "$base$root"
mount --bind "$root" "$base$root"
mount -o remount,bind,ro "$base$root"
root_mount_system "$base"
echo "linux_on_release: a $release root made in $((SECONDS - started)) s"
status=0
chroot "$base" env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "$in_root" in_root "$root" "/tmp/${deb##*/}" || status=$?
# What the root downloaded, kept for the next run.
find "$base/var/cache/apt/archives" -maxdepth 1 -name "*.deb" -exec cp -l -n -t /var/cache/apt/archives {} + 2>/dev/null || true
exit $status'

echo "== package: $(basename "$deb") in a fresh Debian $release root"
unshare --mount --pid --fork --kill-child --mount-proc --propagation private \
  bash -c "$inside" inside "$base" "$root" "$deb" "$release" "$work/sources.list" "$in_root" \
  "${DEBIAN_APTOPTS[@]}" </dev/null &
root_namespace_wait cleanup
status=$ROOT_STATUS
exit "$status"
