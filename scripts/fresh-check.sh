#!/usr/bin/env bash
# Runs the test command as a new user would: on a fresh Debian 12 (bookworm)
# or Debian 13 (trixie) machine that has nothing of ours installed. Builds a
# clean root with `mmdebstrap --variant=minbase RELEASE` from this machine's
# apt sources (for trixie the same mirrors with the suites renamed), clones
# the current commit into it and runs `bash scripts/test.sh` there as root
# (or the stage given instead, e.g. scripts/test-windows.sh).
#
# The root is entered through a mount and pid namespace of its own with
# pivot_root, so its programs see a mount table of their own as on a machine
# (a plain chroot shows them the host's), with /proc, /sys, /dev, /dev/shm and
# /run of its own, and /tmp on the root's disk as a machine has it. Its
# process 1 reaps orphans every two seconds, as this machine's init does,
# not at once as a shell would. Every mount lives in that namespace and every process in
# that pid namespace: both go when it ends, interrupted or not, before the
# root is removed.
#
# Usage: scripts/fresh-check.sh [--release bookworm|trixie] [--keep] [--reuse]
#                               [STAGE-SCRIPT [ARGS...]]
#   --release  the Debian release of the root (bookworm unless given)
#   --keep     leave the root in build/fresh-check/RELEASE/root for a look
#              afterwards
#   --reuse    run in the root a --keep run left, with the current commit
#              checked out over its clone (builds kept): quick retries while
#              looking into a failure; the final word is a fresh root
# Each release has a folder of its own; the last result, with the release
# and the commit it tested, goes to build/fresh-check/RELEASE/last.txt, and
# that of the last run of any release to build/fresh-check/last.txt.
# Needs root. Not part of the test command: it takes as long as a first run.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/lib/debian_root.sh

release=bookworm keep=0 reuse=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --release)
      release=${2:-}
      shift 2 || { echo "fresh-check.sh: --release needs a value" >&2; exit 2; }
      ;;
    --keep) keep=1; shift ;;
    --reuse) reuse=1 keep=1; shift ;;
    *) break ;;
  esac
done
case "$release" in
  bookworm) release_name="Debian 12 (bookworm)" ;;
  trixie) release_name="Debian 13 (trixie)" ;;
  *) echo "fresh-check.sh: unknown release '$release' (bookworm or trixie)" >&2; exit 2 ;;
esac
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
top=$repo/build/fresh-check
out=$top/$release
mkdir -p "$out"
base=$out/root
log=$out/log.txt
# One check at a time per checkout, whatever the release: each takes the
# machine's cores, and a second of one release would build in the same root.
exec 9>"$top/lock"
if ! flock -n 9; then
  echo "fresh-check.sh: another check runs from this checkout ($out/lock)" >&2
  exit 1
fi

cleanup() {
  set +e
  root_namespace_end
  if root_has_mounts "$base"; then
    echo "fresh-check.sh: something is still mounted under $base; left in place" >&2
    return
  fi
  ((keep)) || rm -rf "$base"
}

if root_has_mounts "$base"; then
  echo "fresh-check.sh: $base has mounts under it; unmount them first" >&2
  exit 1
fi
if ((reuse)); then
  if [[ ! -f "$base/root/src/main/.git/HEAD" ]]; then
    echo "fresh-check.sh: no kept $release root in $base to reuse (run with --keep first)" >&2
    exit 1
  fi
else
  rm -rf "$base"
fi

# The machine's own sources, as one-line entries mmdebstrap takes (for
# trixie the same mirrors with the suites renamed), with its apt settings.
sources=$out/sources.list
debian_sources "$release" >"$sources"
debian_aptopts
aptopts=("${DEBIAN_APTOPTS[@]}")

# Everything from here runs in a mount and pid namespace of its own:
# mmdebstrap's mounts too, so that nothing stays mounted on the host
# whatever stops the run.
inside='set -e
base=$1 repo=$2 commit=$3 sources=$4 release=$5 release_name=$6 reuse=$7
shift 7
aptopts=()
while [[ $1 != -- ]]; do aptopts+=("$1"); shift; done
shift
source "$repo/scripts/lib/debian_root.sh"
mount --make-rprivate /
started=$SECONDS
if ((reuse)); then
  echo "== fresh check: the kept $release_name root, again"
  git -C "$base/root/src/main" fetch -q "$repo" "$commit"
  git -C "$base/root/src/main" checkout -q -f "$commit"
else
  echo "== fresh check: a clean $release_name root"
  mmdebstrap --variant=minbase --quiet "${aptopts[@]}" "$release" "$base" - <"$sources"
  # The project as a clone of the commit, with ../shared beside it as CI has.
  mkdir -p "$base/root/src"
  git clone -q --no-hardlinks "$repo" "$base/root/src/main"
  git -C "$base/root/src/main" checkout -q "$commit"
fi
if [[ -d "$repo/../shared" ]]; then rm -rf "$base/root/src/shared"; cp -aL "$repo/../shared" "$base/root/src/shared"; fi
cp -L /etc/resolv.conf "$base/etc/resolv.conf"
# The packages this machine has downloaded, linked in to spare downloads;
# the root has a cache and its lock of its own, so the host may use apt meanwhile.
find /var/cache/apt/archives -maxdepth 1 -name "*.deb" -exec cp -l -n -t "$base/var/cache/apt/archives" {} + 2>/dev/null || true
echo "fresh-check: root set up in $((SECONDS - started)) s"

# The root made a mount point of its own (unshare -m inside needs / to be
# one), the kernel file systems mounted under it, then pivot_root into it.
mount --bind "$base" "$base"
root_mount_system "$base"
cd "$base"
mkdir -p .host
pivot_root . .host
umount -l /.host
rmdir /.host
cd /root/src/main
echo "== fresh check: $*"
# Process 1 of the namespace reaps the orphans the tests leave to it, as
# init does on a machine, and as late as the init of this machine does:
# there an orphan stays a zombie for up to two seconds (measured: 1.1 to
# 2.0 s). The Wine server takes an unreaped program for alive (every Wine
# program is an orphan) and begins to shut down only once it is reaped, so
# when the next program comes is as on the machine. A shell as process 1
# reaps at once; a reaper of half a second still hid a race.
exec perl -e '"'"'
  use POSIX ":sys_wait_h";
  my $child = fork() // die "fork: $!";
  if ($child == 0) { exec @ARGV or die "exec: $!"; }
  for (;;) {
    select(undef, undef, undef, 2);
    while ((my $pid = waitpid(-1, WNOHANG)) > 0) {
      exit(WIFEXITED($?) ? WEXITSTATUS($?) : 128 + WTERMSIG($?)) if $pid == $child;
    }
  }'"'"' env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb CI=true \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"'

echo "== fresh check of $commit on $release_name"
ran=$SECONDS
unshare --mount --pid --fork --kill-child --mount-proc --propagation private \
  bash -c "$inside" inside "$base" "$repo" "$commit" "$sources" "$release" "$release_name" "$reuse" \
  "${aptopts[@]}" -- "${command[@]}" \
  </dev/null 9>&- > >(tee "$log") 2>&1 &
root_namespace_wait cleanup
status=$ROOT_STATUS
elapsed=$((SECONDS - ran))
sleep 0.5 # tee's last lines

# What the root downloaded, kept for the next run.
find "$base/var/cache/apt/archives" -maxdepth 1 -name '*.deb' \
  -exec cp -l -n -t /var/cache/apt/archives {} + 2>/dev/null || true

{
  echo "release $release_name"
  ((reuse)) && echo "root kept from an earlier run (--reuse), not fresh"
  echo "commit $commit"
  echo "command ${command[*]}"
  echo "date $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  grep -E '^fresh-check: root set up' "$log" | sed 's/^fresh-check: //' || true
  grep -E '^stage: ' "$log" || true
  if ((status == 0)); then
    echo "result passed in ${elapsed} s"
  else
    echo "result FAILED (exit $status) after ${elapsed} s"
  fi
} >"$out/last.txt"
cp "$out/last.txt" "$top/last.txt"
echo "== fresh check: summary"
cat "$out/last.txt"
exit "$status"
