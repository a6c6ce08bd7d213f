#!/usr/bin/python3
"""A peer on the session bus that calls every method of the program's
StatusNotifierItem and menu wrongly: wrong argument types, descriptors
(/dev/null, 16 to a call, the most a message may carry), strings of 1 MB and
arrays of 100,000 elements. Each call must be answered: with InvalidArgs,
or, for the few that are well-formed (a descriptor inside an event's
variant data, a hover), with a reply.

  wrong_calls.py NAME ROUNDS   NAME is the program's connection on the bus;
                               prints one line per round and a total of the
                               descriptors sent; exits 1 at the first call
                               answered otherwise than expected
"""
import os
import sys

import dbus
import dbus.lowlevel

ITEM_PATH = "/StatusNotifierItem"
MENU_PATH = "/MenuBar"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"
INTRO = "org.freedesktop.DBus.Introspectable"
INVALID = "org.freedesktop.DBus.Error.InvalidArgs"
FDS_PER_CALL = 16

MB = "x" * (1 << 20)
NOTHING = dbus.Int32(0, variant_level=1)


def ids(n):
    return dbus.Array([dbus.Int32(3)] * n, signature="i")


def names(n):
    return dbus.Array(["label"] * n, signature="s")


def events(n, kind="clicked", data=NOTHING):
    return dbus.Array([dbus.Struct((dbus.Int32(3), kind, data, dbus.UInt32(0)))] * n,
                      signature="(isvu)")


def descriptors(null):
    return dbus.Array([dbus.types.UnixFd(null)] * FDS_PER_CALL, signature="h")


def calls(null):
    """(path, interface, member, signature, args, expected, descriptors)."""
    fd = dbus.types.UnixFd(null)
    fds = descriptors(null)
    wrong = [
        # Wrong types and counts, each method of both objects.
        (ITEM_PATH, ITEM, "Activate", "", [], INVALID),
        (ITEM_PATH, ITEM, "Activate", "s", ["0"], INVALID),
        (ITEM_PATH, ITEM, "Activate", "iii", [0, 0, 0], INVALID),
        (ITEM_PATH, ITEM, "ContextMenu", "uu", [1, 2], INVALID),
        (ITEM_PATH, ITEM, "SecondaryActivate", "v", [NOTHING], INVALID),
        (ITEM_PATH, ITEM, "Scroll", "ii", [1, 2], INVALID),
        (ITEM_PATH, ITEM, "ProvideXdgActivationToken", "i", [1], INVALID),
        (ITEM_PATH, ITEM, "ProvideXdgActivationToken", "s", ["a token"], INVALID),
        (ITEM_PATH, PROPS, "Get", "s", [ITEM], INVALID),
        (ITEM_PATH, PROPS, "GetAll", "i", [1], INVALID),
        (ITEM_PATH, PROPS, "Set", "ss", [ITEM, "Id"], INVALID),
        (ITEM_PATH, INTRO, "Introspect", "s", ["x"], INVALID),
        (MENU_PATH, MENU, "GetLayout", "ii", [0, -1], INVALID),
        (MENU_PATH, MENU, "GetGroupProperties", "asai", [names(1), ids(1)], INVALID),
        (MENU_PATH, MENU, "GetProperty", "ss", ["3", "label"], INVALID),
        (MENU_PATH, MENU, "Event", "isiu", [3, "clicked", 0, 0], INVALID),
        (MENU_PATH, MENU, "Event", "is", [3, "clicked"], INVALID),
        (MENU_PATH, MENU, "EventGroup", "ai", [ids(1)], INVALID),
        (MENU_PATH, MENU, "EventGroup", "a(is)",
         [dbus.Array([dbus.Struct((3, "clicked"))], signature="(is)")], INVALID),
        (MENU_PATH, MENU, "AboutToShow", "s", ["3"], INVALID),
        (MENU_PATH, MENU, "AboutToShowGroup", "as", [names(1)], INVALID),
        (MENU_PATH, PROPS, "Get", "", [], INVALID),
        (MENU_PATH, PROPS, "GetAll", "ss", [MENU, MENU], INVALID),
        (MENU_PATH, INTRO, "Introspect", "i", [1], INVALID),
        # Descriptors where numbers or strings go.
        (ITEM_PATH, ITEM, "Activate", "hh", [fd, fd], INVALID),
        (ITEM_PATH, ITEM, "ProvideXdgActivationToken", "ah", [fds], INVALID),
        (ITEM_PATH, PROPS, "GetAll", "ah", [fds], INVALID),
        (MENU_PATH, MENU, "GetGroupProperties", "ahas", [fds, names(1)], INVALID),
        (MENU_PATH, MENU, "AboutToShowGroup", "ah", [fds], INVALID),
        (MENU_PATH, MENU, "EventGroup", "ah", [fds], INVALID),
        (MENU_PATH, MENU, "Event", "isvh", [3, "clicked", NOTHING, fd], INVALID),
        # Well-formed, with a descriptor as an event's data: a hover does
        # nothing, and the descriptor goes with the message.
        (MENU_PATH, MENU, "Event", "isvu", [3, "hovered", dbus.types.UnixFd(null, variant_level=1), 0],
         None),
        (MENU_PATH, MENU, "EventGroup", "a(isvu)",
         [events(FDS_PER_CALL, "hovered", dbus.types.UnixFd(null, variant_level=1))], None),
        # Past the caps: 1 MB strings, 100,000-element arrays.
        (ITEM_PATH, ITEM, "ProvideXdgActivationToken", "s", [MB], INVALID),
        (ITEM_PATH, ITEM, "Scroll", "is", [1, MB], INVALID),
        (ITEM_PATH, PROPS, "Get", "ss", [ITEM, MB], INVALID),
        (MENU_PATH, MENU, "Event", "isvu", [3, MB, NOTHING, 0], INVALID),
        (MENU_PATH, MENU, "GetProperty", "is", [3, MB], INVALID),
        (MENU_PATH, MENU, "GetLayout", "iias", [0, -1, names(100000)], INVALID),
        (MENU_PATH, MENU, "GetGroupProperties", "aias", [ids(100000), names(1)], INVALID),
        (MENU_PATH, MENU, "AboutToShowGroup", "ai", [ids(100000)], INVALID),
        (MENU_PATH, MENU, "EventGroup", "a(isvu)", [events(100000)], INVALID),
        (MENU_PATH, MENU, "EventGroup", "a(isvu)", [events(1, MB)], INVALID),
    ]
    return wrong


def sent_descriptors(signature, args):
    count = 0
    for a in args:
        if isinstance(a, dbus.types.UnixFd):
            count += 1
        elif isinstance(a, dbus.Array):
            count += sum(1 for e in a if isinstance(e, dbus.types.UnixFd) or
                         (isinstance(e, dbus.Struct) and len(e) > 2 and
                          isinstance(e[2], dbus.types.UnixFd)))
    return count


def answer(bus, name, path, interface, member, signature, args, timeout_ms=20000):
    """Sends one call and waits: the error's name, or None for a reply."""
    message = dbus.lowlevel.MethodCallMessage(name, path, interface, member)
    if signature:
        message.append(*args, signature=signature)
    try:
        bus.send_message_with_reply_and_block(message, timeout_ms)
    except dbus.exceptions.DBusException as e:
        return e.get_dbus_name()
    return None


def connection_of(bus, pid):
    """The unique name on BUS that process PID owns, or None."""
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    for name in daemon.ListNames(dbus_interface="org.freedesktop.DBus"):
        if not name.startswith(":"):
            continue
        try:
            owner = daemon.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus")
        except dbus.exceptions.DBusException:
            continue  # gone meanwhile
        if int(owner) == pid:
            return str(name)
    return None


def main():
    name, rounds = sys.argv[1], int(sys.argv[2])
    bus = dbus.SessionBus()
    null = os.open("/dev/null", os.O_RDONLY)
    total_fds = 0
    for r in range(rounds):
        answered = 0
        for path, interface, member, signature, args, expected in calls(null):
            got = answer(bus, name, path, interface, member, signature, args)
            if got != expected:
                print("%s.%s(%s): %s, not %s" % (interface, member, signature, got, expected))
                return 1
            answered += 1
            total_fds += sent_descriptors(signature, args)
        print("round %d: %d calls answered as expected" % (r + 1, answered))
    print("descriptors sent: %d" % total_fds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
