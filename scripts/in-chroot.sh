#!/usr/bin/env bash
# Runs a command in a Debian root entered with chroot, as Debian's builders
# (sbuild, schroot) run a package's tests: the root a bind mount of its own,
# the machine's /proc, /sys, /dev, /dev/pts and /dev/shm bound in, a tmpfs
# on /tmp, and this checkout bound at /build/main with ../shared beside it.
# The mounts live in a mount namespace of this script's own and go with it.
# Usage: scripts/in-chroot.sh make ROOT [RELEASE]   (mmdebstrap, once)
#        scripts/in-chroot.sh ROOT [COMMAND...]     (a login shell if none)
# e.g.   scripts/in-chroot.sh /srv/trixie bash scripts/test.sh --stage faults
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [[ $(id -u) -ne 0 ]]; then
  echo "in-chroot.sh: needs root (mounts, chroot)" >&2
  exit 1
fi

if [[ "${1:-}" == make ]]; then
  [[ $# -ge 2 ]] || { echo "in-chroot.sh: usage: in-chroot.sh make ROOT [RELEASE]" >&2; exit 2; }
  mmdebstrap --variant=apt --include=git "${3:-trixie}" "$2" http://deb.debian.org/debian
  # What the Linux and fault stages install for themselves, once, by the
  # names deps.sh gives for that release.
  exec bash "$0" "$2" bash scripts/deps.sh core linux windows desktop sni wayland panels faults
fi

[[ $# -ge 1 ]] || { echo "in-chroot.sh: usage: in-chroot.sh ROOT [COMMAND...]" >&2; exit 2; }
root=$(cd "$1" && pwd)
shift
[[ $# -gt 0 ]] || set -- bash -l
[[ -x "$root/bin/sh" ]] || { echo "in-chroot.sh: $root is no root (make it first)" >&2; exit 1; }

# shellcheck disable=SC2016 # expanded by the shell inside
inside='set -eu
root=$1 top=$2
shift 2
mount --bind "$root" "$root"
mount --bind /proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount --bind /dev/shm "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mkdir -p "$root/build/main" "$root/build/shared"
mount --bind "$top" "$root/build/main"
if [ -d "$top/../shared" ]; then mount --bind "$top/../shared" "$root/build/shared"; fi
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
cd "$root"
exec chroot "$root" env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  sh -c "cd /build/main && exec \"\$@\"" sh "$@"'
exec unshare --mount --propagation private sh -c "$inside" sh "$root" "$top" "$@"
