#!/usr/bin/python3
"""The chaos runs' peer on the session bus: calls to the program's
StatusNotifierItem and menu that are malformed (the wrong types and counts,
descriptors where numbers go: the calls of the hostile-peer scenario's
wrong_calls.py, less its messages past the caps), a drawn few of them in a
drawn order. Each must be answered as that scenario expects.

  bus_peer.py PID SEED COUNT   the program is the bus connection of process
                               PID; prints one line per call sent and exits
                               1 at the first answered otherwise (or not)
  bus_peer.py PID --names      prints the program's connection and exits
"""
import os
import random
import sys

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux",
                                "desktops"))
import wrong_calls  # noqa: E402

# A call carries a message past the caps when a string or an array in it
# is this long: those are the large bursts, not malformed calls.
LARGE = 4096


def large(args):
    for a in args:
        if isinstance(a, (str, dbus.Array)) and len(a) >= LARGE:
            return True
        if isinstance(a, dbus.Array) and any(
                isinstance(e, dbus.Struct) and any(isinstance(f, str) and len(f) >= LARGE
                                                   for f in e) for e in a):
            return True
    return False



def main():
    pid = int(sys.argv[1])
    bus = dbus.SessionBus()
    name = wrong_calls.connection_of(bus, pid)
    if name is None:
        print("no connection of process %d on the bus" % pid)
        return 1
    if sys.argv[2] == "--names":
        print(name)
        return 0
    draw = random.Random(int(sys.argv[2]))
    count = int(sys.argv[3])
    null = os.open("/dev/null", os.O_RDONLY)
    table = [c for c in wrong_calls.calls(null) if not large(c[4])]
    for _ in range(count):
        path, interface, member, signature, args, expected = draw.choice(table)
        got = wrong_calls.answer(bus, name, path, interface, member, signature, args, 5000)
        line = "%s %s.%s(%s): %s" % (path, interface, member, signature, got or "a reply")
        print(line)
        if got != expected:
            print("  expected %s" % (expected or "a reply"))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
