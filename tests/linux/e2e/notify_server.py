#!/usr/bin/python3
"""A notification server (org.freedesktop.Notifications) for the tests, and
the clicks a user or another peer would make.

  notify_server.py serve LOG [MODE]
                     own the name until SIGTERM; every call is appended to
                     LOG as one JSON object a line, each argument with its
                     D-Bus type. MODE: "ok" (the default), "error" (Notify
                     answers with an error), "wrong" (Notify answers a
                     string instead of the id), "slow" (Notify answers
                     after SLOW_MS)
  notify_server.py click ID [TOKEN]
                     the server's own click on notification ID: the
                     activation token (when given), then ActionInvoked
                     "default", both from the server's name
  notify_server.py wrong ID  from the server's name, signals about ID that
                     are not a click: ActionInvoked with another action,
                     with the id as a signed int, with the id alone, and an
                     ActivationToken of another signature
  notify_server.py owned    whether the server's name has an owner: yes/no
  notify_server.py forge ID
                     ActionInvoked "default" for ID from this process, a
                     peer that is not the server
"""
import json
import signal
import sys

import dbus
import dbus.service

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
# The test's own handle on the server, for the clicks.
CONTROL = "test.NotificationControl"
CONTROL_PATH = "/test/NotificationControl"
# How long "slow" takes to answer Notify: a few of the program's ticks.
SLOW_MS = 3000


def typed(value):
    """A D-Bus value as [type, value], so that a record shows both."""
    if isinstance(value, dbus.Byte):
        return ["y", int(value)]
    if isinstance(value, dbus.UInt32):
        return ["u", int(value)]
    if isinstance(value, dbus.Int32):
        return ["i", int(value)]
    if isinstance(value, dbus.Boolean):
        return ["b", bool(value)]
    if isinstance(value, dbus.String):
        return ["s", str(value)]
    if isinstance(value, dbus.Array):
        return ["a" + str(value.signature), [typed(v) for v in value]]
    if isinstance(value, dbus.Dictionary):
        return ["a{" + str(value.signature) + "}", {str(k): typed(v) for k, v in value.items()}]
    return [type(value).__name__, repr(value)]


class Server(dbus.service.Object):
    def __init__(self, bus, log, mode):
        super().__init__(bus, PATH)
        self.log = log
        self.mode = mode
        self.next_id = 1
        self.out = set()

    def record(self, call, **args):
        with open(self.log, "a") as f:
            f.write(json.dumps({"call": call, **args}, ensure_ascii=False) + "\n")

    # No out_signature: the reply's type is the value's, so that "wrong"
    # can answer a string.
    @dbus.service.method(NAME, in_signature="susssasa{sv}i", async_callbacks=("answer", "refuse"))
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints,
               expire_timeout, answer, refuse):
        self.record("Notify", app_name=typed(app_name), replaces_id=typed(replaces_id),
                    app_icon=typed(app_icon), summary=typed(summary), body=typed(body),
                    actions=typed(actions), hints=typed(hints),
                    expire_timeout=typed(expire_timeout))
        if self.mode == "error":
            refuse(dbus.exceptions.DBusException("no", name="test.Error.Refused"))
            return
        if self.mode == "wrong":
            answer(dbus.String("1"))
            return
        if replaces_id in self.out:
            nid = replaces_id
        else:
            nid = self.next_id
            self.next_id += 1
            self.out.add(nid)
        if self.mode == "slow":
            from gi.repository import GLib

            def late():
                self.record("answered", id=typed(dbus.UInt32(nid)))
                answer(dbus.UInt32(nid))
                return False
            GLib.timeout_add(SLOW_MS, late)
            return
        answer(dbus.UInt32(nid))

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.record("CloseNotification", id=typed(nid))
        if nid in self.out:
            self.out.discard(nid)
            self.NotificationClosed(nid, 3)

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["notify_server.py", "tests", "1", "1.2"]

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActivationToken(self, nid, token):
        pass


class Control(dbus.service.Object):
    def __init__(self, bus, server):
        super().__init__(bus, CONTROL_PATH)
        self.server = server

    @dbus.service.method(CONTROL, in_signature="us", out_signature="")
    def Click(self, nid, token):
        self.server.record("click", id=typed(nid))
        if token:
            self.server.ActivationToken(nid, token)
        self.server.ActionInvoked(nid, "default")


    @dbus.service.method(CONTROL, in_signature="u", out_signature="")
    def Wrong(self, nid):
        self.server.record("wrong", id=typed(nid))
        for signature, member, args in (("us", "ActionInvoked", (nid, "other")),
                                        ("is", "ActionInvoked", (nid, "default")),
                                        ("u", "ActionInvoked", (nid,)),
                                        ("ss", "ActivationToken", (str(nid), "token"))):
            message = dbus.lowlevel.SignalMessage(PATH, NAME, member)
            message.append(*args, signature=signature)
            self.connection.send_message(message)


def serve(log, mode):
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus, log, mode)
    Control(bus, server)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    signal.signal(signal.SIGTERM, lambda *a: loop.quit())
    with open(log, "a") as f:
        f.write(json.dumps({"call": "serving", "mode": mode}) + "\n")
    loop.run()
    del name


def main():
    command = sys.argv[1]
    if command == "serve":
        serve(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "ok")
        return
    bus = dbus.SessionBus()
    if command == "owned":
        print("yes" if bus.name_has_owner(NAME) else "no")
        return
    if command == "click":
        control = bus.get_object(NAME, CONTROL_PATH)
        control.Click(dbus.UInt32(int(sys.argv[2])), sys.argv[3] if len(sys.argv) > 3 else "",
                      dbus_interface=CONTROL)
    elif command == "wrong":
        control = bus.get_object(NAME, CONTROL_PATH)
        control.Wrong(dbus.UInt32(int(sys.argv[2])), dbus_interface=CONTROL)
    elif command == "forge":
        message = dbus.lowlevel.SignalMessage(PATH, NAME, "ActionInvoked")
        message.append(dbus.UInt32(int(sys.argv[2])), "default", signature="us")
        bus.send_message(message)
        bus.flush()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
