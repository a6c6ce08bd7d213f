# shellcheck shell=bash
# What a new Debian root is made from, for scripts/fresh-check.sh and the
# package test on the next release: this machine's apt sources for a given
# release, and the apt settings that go with them. Sourced.

# debian_sources RELEASE: this machine's sources as the one-line entries
# mmdebstrap takes. For a release other than this machine's, its Debian
# suites under the other name (same mirrors); a source of another suite
# (someone else's repository) stays with this machine's release.
debian_sources() {
  local release=$1 own file
  own=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    if [[ "$file" == *.sources ]]; then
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
  done | sort -u | if [[ $release == "$own" ]]; then cat; else
    awk -v own="$own" -v r="$release" '$1 == "deb" && $3 ~ ("^" own "(-updates|-security)?$") { sub("^" own, r, $3); print }'
  fi
}

# debian_aptopts: fills the array DEBIAN_APTOPTS with mmdebstrap's --aptopt
# for this machine's apt settings the sources need (a mirror of a fixed date
# has release files past their validity; a proxy).
debian_aptopts() {
  local line
  DEBIAN_APTOPTS=()
  while IFS= read -r line; do
    DEBIAN_APTOPTS+=("--aptopt=$line")
  done < <(apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ')
}

# A root is entered through a mount and pid namespace of its own, made by
# `unshare --mount --pid --fork --kill-child` running in the background
# with its pid in ROOT_NS_PID. root_namespace_end ends it: unshare ignores
# SIGTERM while it waits, but killed it takes its child, the namespace's
# first process, with it; then the kernel ends every process of the pid
# namespace and drops its mounts.
ROOT_NS_PID=""
# root_namespace_wait CLEANUP, right after starting the unshare: runs
# CLEANUP (which calls root_namespace_end) on exit or interruption, and
# waits for the namespace; ROOT_STATUS is then its exit status.
root_namespace_wait() {
  ROOT_NS_PID=$!
  # shellcheck disable=SC2064 # the caller's cleanup, named now
  trap "$1" EXIT
  trap 'exit 130' INT TERM
  ROOT_STATUS=0
  # shellcheck disable=SC2034 # read by the caller
  wait "$ROOT_NS_PID" || ROOT_STATUS=$?
  ROOT_NS_PID=""
}
root_namespace_end() {
  [[ -n "$ROOT_NS_PID" ]] || return 0
  kill -KILL "$ROOT_NS_PID" 2>/dev/null
  wait "$ROOT_NS_PID" 2>/dev/null
  ROOT_NS_PID=""
}

# root_has_mounts BASE: something is mounted under BASE as seen from here
# (then the root must not be removed: that would empty what is mounted).
root_has_mounts() { grep -qF " $1" /proc/self/mountinfo; }

# root_mount_system BASE, in the namespace: the kernel's file systems in the
# root, with /dev/shm and /run of its own; /tmp stays the root's own folder
# on disk, as /tmp is on a machine.
root_mount_system() {
  mount -t proc proc "$1/proc"
  mount -t sysfs sysfs "$1/sys"
  mount --rbind /dev "$1/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$1/dev/shm"
  mount -t tmpfs -o mode=755 tmpfs "$1/run"
}
