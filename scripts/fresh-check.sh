#!/usr/bin/env bash
# Runs the test command as a new user would: on a fresh Debian 12 machine
# that has nothing of ours installed. Builds a clean root with
# `mmdebstrap --variant=minbase bookworm` from this machine's apt sources,
# clones the current commit into it and runs `bash scripts/test.sh` there as
# root (or the stage given instead, e.g. scripts/test-windows.sh).
#
# The root is entered through a mount and pid namespace of its own with
# pivot_root, so its programs see a mount table of their own as on a machine
# (a plain chroot shows them the host's), with /proc, /sys, /dev, /dev/shm and
# /tmp of its own. Every mount lives in that namespace and every process in
# that pid namespace: both go when it ends, interrupted or not, before the
# root is removed.
#
# Usage: scripts/fresh-check.sh [--keep] [STAGE-SCRIPT [ARGS...]]
#   --keep   leave the root in build/fresh-check/root for a look afterwards
# The last result, with the commit it tested, goes to build/fresh-check/last.txt.
# Needs root. Not part of the test command: it takes as long as a first run.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

keep=0
if [[ "${1:-}" == "--keep" ]]; then
  keep=1
  shift
fi
command=(bash scripts/test.sh)
[[ $# -gt 0 ]] && command=(bash "$@")

if [[ $(id -u) -ne 0 ]]; then
  echo "fresh-check.sh: needs root (mmdebstrap, mount and pid namespaces)" >&2
  exit 1
fi
if ! command -v mmdebstrap >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -q
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends mmdebstrap
fi

commit=$(git rev-parse HEAD)
out=$repo/build/fresh-check
mkdir -p "$out"
base=$out/root
log=$out/log.txt

ns_pid=""
cleanup() {
  set +e
  if [[ -n "$ns_pid" ]]; then
    # The namespace's first process: when it goes, the kernel ends every
    # process of the pid namespace and drops every mount of the namespace.
    kill -TERM "$ns_pid" 2>/dev/null
    wait "$ns_pid" 2>/dev/null
    ns_pid=""
  fi
  if grep -qF " $base" /proc/self/mountinfo; then
    echo "fresh-check.sh: something is still mounted under $base; left in place" >&2
    return
  fi
  ((keep)) || rm -rf "$base"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if grep -qF " $base" /proc/self/mountinfo; then
  echo "fresh-check.sh: $base has mounts under it; unmount them first" >&2
  exit 1
fi
rm -rf "$base"

started=$SECONDS
echo "== fresh check of $commit"
echo "== fresh check: a clean Debian 12 root"
# The machine's own sources; its apt settings for them (a mirror of a
# fixed date has release files past their validity) go with them.
sources=$(mktemp)
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f "$file" ]] || continue
  if [[ "$file" == *.sources ]]; then
    # deb822 stanzas, turned into one-line entries mmdebstrap takes.
    awk '
      function flush() { if (uris != "") for (i = 1; i <= n; i++) print "deb " uris " " suites[i] " " comps; uris = ""; n = 0 }
      /^[[:space:]]*$/ { flush(); next }
      /^URIs:/ { uris = $2 }
      /^Suites:/ { n = split(substr($0, 8), s, " "); for (i = 1; i <= n; i++) suites[i] = s[i] }
      /^Components:/ { comps = substr($0, 13) }
      END { flush() }' "$file"
  else
    grep -E '^deb ' "$file" || true
  fi
done | sort -u >"$sources"
aptopts=()
while IFS= read -r line; do
  aptopts+=("--aptopt=$line")
done < <(apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ')
mmdebstrap --variant=minbase --quiet "${aptopts[@]}" bookworm "$base" - <"$sources"
rm -f "$sources"

# The project as a clone of the commit, with ../shared beside it as CI has.
mkdir -p "$base/root/src"
git clone -q --no-hardlinks "$repo" "$base/root/src/main"
git -C "$base/root/src/main" checkout -q "$commit"
[[ -d "$repo/../shared" ]] && cp -a "$repo/../shared" "$base/root/src/shared"
cp -L /etc/resolv.conf "$base/etc/resolv.conf"
setup=$((SECONDS - started))

# Inside the namespaces: the root made a mount point of its own (unshare -m
# inside needs / to be one), the kernel file systems mounted under it, the
# host's package cache shared to spare downloads, then pivot_root into it.
enter='set -e
root=$1
shift
mount --make-rprivate /
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=755 tmpfs "$root/run"
mount --bind /var/cache/apt/archives "$root/var/cache/apt/archives"
cd "$root"
mkdir -p .host
pivot_root . .host
umount -l /.host
rmdir /.host
cd /root/src/main
exec env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb CI=true \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"'

echo "== fresh check: ${command[*]}"
ran=$SECONDS
unshare --mount --pid --fork --propagation private \
  bash -c "$enter" enter "$base" "${command[@]}" </dev/null > >(tee "$log") 2>&1 &
ns_pid=$!
status=0
wait "$ns_pid" || status=$?
ns_pid=""
elapsed=$((SECONDS - ran))

{
  echo "commit $commit"
  echo "command ${command[*]}"
  echo "date $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "root set up in ${setup} s"
  grep -E '^stage: ' "$log" || true
  if ((status == 0)); then
    echo "result passed in ${elapsed} s"
  else
    echo "result FAILED (exit $status) after ${elapsed} s"
  fi
} >"$out/last.txt"
echo "== fresh check: summary"
cat "$out/last.txt"
exit "$status"
