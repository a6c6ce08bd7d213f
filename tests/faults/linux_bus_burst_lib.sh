# A peer on the session bus sending the Linux edition's tray objects a burst
# of large calls (bus_burst.py: 64 strings of 1 MiB, 16 arrays of 200,000
# ids), each of which must be refused, and the program's anonymous memory
# to compare before and after. Sourcing only defines these; the bus is the
# session bus of the caller's environment (DBUS_SESSION_BUS_ADDRESS).
BUS_BURST_PY="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/bus_burst.py"

# bus_burst NAME|PID [ROUNDS]: sends ROUNDS bursts (default 1) to the
# program's connection NAME, or to the connection process PID owns. Prints
# one line per round; fails at the first call not refused with InvalidArgs.
bus_burst() { /usr/bin/python3 "$BUS_BURST_PY" "$@"; }

# The resident anonymous memory of process PID, in kB.
bus_anon_kb() { awk '/^RssAnon:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
