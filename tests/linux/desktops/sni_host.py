#!/usr/bin/python3
"""A StatusNotifierItem watcher with a host, for the tests, and a client that
reads and drives the registered item from outside.

  sni_host.py serve LOG [DROP [silent]]
                               run the watcher and host until SIGTERM; each
                               registration is appended to LOG. With DROP,
                               the first DROP registrations are dropped half
                               a second later, with the signal that says so
                               or, with "silent", without
  sni_host.py items            the registered items, one a line
  sni_host.py host             whether the watcher has a host: true/false
  sni_host.py prop NAME        an item property, as JSON
  sni_host.py pixmaps          "WxH RRGGBB" per icon picture: size and the
                               colour of its most common opaque pixel
  sni_host.py activate         the host's click on the icon
  sni_host.py layout           the menu: "id label toggle-type toggle-state"
  sni_host.py event ID         a click on a menu item
"""
import collections
import json
import signal
import sys
import time

import dbus
import dbus.service

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"

# dbus-python does not list properties in its introspection; Qt reads
# IsStatusNotifierHostRegistered through QDBusInterface, which needs them.
INTROSPECTION = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
 <interface name="org.freedesktop.DBus.Introspectable">
  <method name="Introspect"><arg direction="out" type="s"/></method>
 </interface>
 <interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="out" type="v"/></method>
  <method name="GetAll"><arg direction="in" type="s"/><arg direction="out" type="a{sv}"/></method>
 </interface>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg direction="in" type="s"/></method>
  <method name="RegisterStatusNotifierHost"><arg direction="in" type="s"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
 </interface>
</node>
"""


class Watcher(dbus.service.Object):
    def __init__(self, bus, log, drop=0, silent=False):
        super().__init__(bus, WATCHER_PATH)
        self.bus = bus
        self.log = log
        self.items = []
        self.drop = drop
        self.silent = silent
        self.registrations = 0
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus")

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        path = "/StatusNotifierItem"
        if service.startswith("/"):
            path, service = service, sender
        entry = service + path
        if entry not in self.items:
            self.items.append(entry)
        with open(self.log, "a") as f:
            f.write("registered %s sender=%s t=%.2f\n" % (entry, sender, time.monotonic()))
        self.StatusNotifierItemRegistered(entry)
        self.registrations += 1
        if self.registrations <= self.drop:
            from gi.repository import GLib
            GLib.timeout_add(500, self.drop_item, entry)

    # As a panel whose view of the item failed: it is taken off the list.
    def drop_item(self, entry):
        if entry in self.items:
            self.items.remove(entry)
            with open(self.log, "a") as f:
                f.write("dropped %s t=%.2f\n" % (entry, time.monotonic()))
            if not self.silent:
                self.StatusNotifierItemUnregistered(entry)
        return False

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, entry):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, entry):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def properties(self):
        return {"RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
                "IsStatusNotifierHostRegistered": dbus.Boolean(True),
                "ProtocolVersion": dbus.Int32(0)}

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties()

    def name_owner_changed(self, name, old, new):
        if new:
            return
        for entry in [e for e in self.items if e.startswith(name + "/")]:
            self.items.remove(entry)
            with open(self.log, "a") as f:
                f.write("gone %s\n" % entry)
            self.StatusNotifierItemUnregistered(entry)


def serve(log, drop=0, silent=False):
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    Watcher(bus, log, drop, silent)
    # The name last: a client that sees it finds the object ready.
    name = dbus.service.BusName(WATCHER, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    signal.signal(signal.SIGTERM, lambda *a: loop.quit())
    with open(log, "a") as f:
        f.write("watching\n")
    loop.run()
    del name


def item_proxy(bus):
    watcher = bus.get_object(WATCHER, WATCHER_PATH)
    items = watcher.Get(WATCHER, "RegisteredStatusNotifierItems", dbus_interface=PROPS)
    if not items:
        sys.exit("no item registered")
    # "service/path", or only the service (swaybar), at the usual path.
    service, _, path = items[-1].partition("/")
    return bus.get_object(service, "/" + (path or "StatusNotifierItem"))


def plain(value):
    if isinstance(value, (dbus.Array, list)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Struct, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte,)):
        return int(value)
    if isinstance(value, (int,)):
        return int(value)
    if isinstance(value, str):
        return str(value)
    return value


def main():
    command = sys.argv[1]
    if command == "serve":
        serve(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 0,
              len(sys.argv) > 4 and sys.argv[4] == "silent")
        return
    bus = dbus.SessionBus()
    if command == "items":
        watcher = bus.get_object(WATCHER, WATCHER_PATH)
        for entry in watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                                 dbus_interface=PROPS):
            print(entry)
        return
    if command == "host":
        watcher = bus.get_object(WATCHER, WATCHER_PATH)
        print(str(bool(watcher.Get(WATCHER, "IsStatusNotifierHostRegistered",
                                   dbus_interface=PROPS))).lower())
        return
    item = item_proxy(bus)
    if command == "prop":
        print(json.dumps(plain(item.Get(ITEM, sys.argv[2], dbus_interface=PROPS)),
                         ensure_ascii=False))
    elif command == "pixmaps":
        for width, height, data in item.Get(ITEM, "IconPixmap", dbus_interface=PROPS):
            data = bytes(data)
            colours = collections.Counter(
                data[i + 1:i + 4].hex() for i in range(0, len(data), 4) if data[i] == 255)
            print("%dx%d %s %d" % (width, height, colours.most_common(1)[0][0],
                                   len(data)))
    elif command == "activate":
        item.Activate(0, 0, dbus_interface=ITEM)
    elif command == "layout":
        menu_path = item.Get(ITEM, "Menu", dbus_interface=PROPS)
        menu = bus.get_object(item.requested_bus_name, menu_path)
        _, (root, props, children) = menu.GetLayout(0, -1, [], dbus_interface=MENU)
        for child in children:
            cid, cprops, _ = child
            print(int(cid), cprops.get("label", ""), cprops.get("toggle-type", "-"),
                  int(cprops.get("toggle-state", -1)))
    elif command == "event":
        menu_path = item.Get(ITEM, "Menu", dbus_interface=PROPS)
        menu = bus.get_object(item.requested_bus_name, menu_path)
        menu.Event(int(sys.argv[2]), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                   dbus_interface=MENU)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
