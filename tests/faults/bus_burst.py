#!/usr/bin/python3
"""A burst of large calls to the program's StatusNotifierItem and menu from a
peer on the session bus: 64 strings of 1 MiB and 16 arrays of 200,000 ids,
spread over the calls that take a string or an id array. Each one is past
the caps and must be answered with InvalidArgs.

  bus_burst.py NAME|PID [ROUNDS]   NAME is the program's connection on the
                                   session bus; given a PID, the connection
                                   that process owns. Prints one line per
                                   round; exits 1 at the first call answered
                                   otherwise, 2 when no connection is found
"""
import os
import sys

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux",
                                "desktops"))
import wrong_calls  # noqa: E402

ITEM_PATH = "/StatusNotifierItem"
MENU_PATH = "/MenuBar"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"
INVALID = "org.freedesktop.DBus.Error.InvalidArgs"

STRINGS = 64
ID_ARRAYS = 16
IDS = 200000


def burst():
    """(path, interface, member, signature, args), answered InvalidArgs."""
    mib = "x" * (1 << 20)
    nothing = dbus.Int32(0, variant_level=1)
    ids = dbus.Array([dbus.Int32(3)] * IDS, signature="i")
    with_string = [
        (ITEM_PATH, ITEM, "ProvideXdgActivationToken", "s", [mib]),
        (ITEM_PATH, ITEM, "Scroll", "is", [1, mib]),
        (ITEM_PATH, PROPS, "Get", "ss", [ITEM, mib]),
        (MENU_PATH, MENU, "Event", "isvu", [3, mib, nothing, 0]),
        (MENU_PATH, MENU, "GetProperty", "is", [3, mib]),
        (MENU_PATH, MENU, "EventGroup", "a(isvu)",
         [dbus.Array([dbus.Struct((dbus.Int32(3), mib, nothing, dbus.UInt32(0)))],
                     signature="(isvu)")]),
    ]
    with_ids = [
        (MENU_PATH, MENU, "AboutToShowGroup", "ai", [ids]),
        (MENU_PATH, MENU, "GetGroupProperties", "aias",
         [ids, dbus.Array(["label"], signature="s")]),
    ]
    for i in range(STRINGS):
        yield with_string[i % len(with_string)]
    for i in range(ID_ARRAYS):
        yield with_ids[i % len(with_ids)]



def main():
    target = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    bus = dbus.SessionBus()
    name = wrong_calls.connection_of(bus, int(target)) if target.isdigit() else target
    if name is None:
        print("no connection of process %s on the bus" % target)
        return 2
    for r in range(rounds):
        answered = 0
        for path, interface, member, signature, args in burst():
            got = wrong_calls.answer(bus, name, path, interface, member, signature, args)
            if got != INVALID:
                print("%s.%s(%s): %s, not %s" % (interface, member, signature, got, INVALID))
                return 1
            answered += 1
        print("round %d: %d calls refused as expected" % (r + 1, answered))
    return 0


if __name__ == "__main__":
    sys.exit(main())
