# Helpers for the notification scenarios: a session bus of their own that
# starts no server on demand, the test server (notify_server.py) and what
# its record holds. Source after nothing: it sources the Linux edition's
# driver itself.
NOTIFY_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$NOTIFY_HERE/../../e2e/linux_driver.sh"

NOTIFY_PID=""
NOTIFY_LOG=""
scenario_on_begin 'NOTIFY_LOG=$E2E_WORK/notifications.log'
scenario_on_exit notify_server_stop

# Re-runs the calling scenario (notify_private_bus "$0" "$@") inside
# dbus-run-session on that bus; the inner run goes on.
notify_private_bus() {
  [[ -n "${PIRKAMERO_PRIVATE_BUS:-}" ]] && return 0
  PIRKAMERO_PRIVATE_BUS=1 exec dbus-run-session --config-file="$NOTIFY_HERE/bare_session_bus.conf" \
    -- bash "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
}

notify() { /usr/bin/python3 "$NOTIFY_HERE/notify_server.py" "$@"; }

# notify_server_start [MODE]: the server, with a record of its own.
notify_server_start() {
  : >"$NOTIFY_LOG"
  # Not through notify(): the pid must be the server's own.
  /usr/bin/python3 "$NOTIFY_HERE/notify_server.py" serve "$NOTIFY_LOG" "${1:-ok}" &
  NOTIFY_PID=$!
  wait_until 10 grep -q '"serving"' "$NOTIFY_LOG" || {
    echo "notify_lib.sh: the test server did not start" >&2
    return 1
  }
}

notify_server_stop() {
  [[ -n "$NOTIFY_PID" ]] || return 0
  kill "$NOTIFY_PID" 2>/dev/null || true
  wait "$NOTIFY_PID" 2>/dev/null || true
  NOTIFY_PID=""
  # The bus lets the name go a moment after the process: a server started
  # next would find it taken.
  wait_until 5 notify_name_free
}
notify_name_free() { test "$(notify owned)" = no; }

# How many calls of NAME the record holds.
notify_calls() { grep -c "^{\"call\": \"$1\"" "$NOTIFY_LOG" || true; }
notify_calls_at_least() { test "$(notify_calls "$1")" -ge "$2"; }

# notify_call_is NAME N JSON: the Nth call of NAME (from 1) has exactly the
# arguments of JSON, an object of [type, value] pairs as the server records
# them; says what it has when not.
notify_call_is() {
  /usr/bin/python3 - "$NOTIFY_LOG" "$1" "$2" "$3" <<'PY'
import json, sys
log, name, n, want = sys.argv[1], sys.argv[2], int(sys.argv[3]), json.loads(sys.argv[4])
calls = [c for c in map(json.loads, open(log)) if c["call"] == name]
if len(calls) < n:
    sys.exit(f"only {len(calls)} {name} calls")
got = {k: v for k, v in calls[n - 1].items() if k != "call"}
if got != want:
    sys.exit("got " + json.dumps(got, ensure_ascii=False))
PY
}
