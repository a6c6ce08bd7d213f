#!/usr/bin/python3
"""GNOME Shell's windows as its Introspect service tells them, which answers
only the owners of a few names (the desktop portal's among them): the serve
run owns that name on the session bus and passes the answers on.

  shell_windows.py serve     own the name until SIGTERM and answer Windows
  shell_windows.py list      the shell's windows, one a line:
                             "FOCUS WIDTH HEIGHT TITLE" (FOCUS 1 or 0)
  shell_windows.py cover     a maximized window of plain blue, titled
                             "cover", until SIGTERM: the window another
                             one must come up over
"""
import signal
import sys

import dbus
import dbus.service

NAME = "org.freedesktop.impl.portal.desktop.gnome"
PATH = "/org/pirkamero/ShellWindows"
IFACE = "org.pirkamero.ShellWindows"


def shell_windows(bus):
    shell = bus.get_object("org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect")
    windows = shell.GetWindows(dbus_interface="org.gnome.Shell.Introspect", timeout=10)
    lines = []
    for props in windows.values():
        if props.get("is-hidden", False):
            continue
        lines.append("%d %d %d %s" % (1 if props.get("has-focus", False) else 0,
                                      props.get("width", 0), props.get("height", 0),
                                      props.get("title", "")))
    return "\n".join(lines)


class Windows(dbus.service.Object):
    @dbus.service.method(IFACE, out_signature="s")
    def Windows(self):
        return shell_windows(self.connection)


def serve():
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    Windows(bus, PATH)
    bus.request_name(NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    loop = GLib.MainLoop()
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    loop.run()


def cover():
    import gi
    gi.require_version("Gtk", "4.0")
    from gi.repository import GLib, Gtk
    Gtk.init()
    css = Gtk.CssProvider()
    css.load_from_data(b"window { background: #0000ff; }", -1)
    window = Gtk.Window(title="cover")
    Gtk.StyleContext.add_provider_for_display(window.get_display(), css,
                                              Gtk.STYLE_PROVIDER_PRIORITY_USER)
    window.maximize()
    window.present()
    loop = GLib.MainLoop()
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    loop.run()


def main():
    if sys.argv[1:] == ["serve"]:
        serve()
        return 0
    if sys.argv[1:] == ["cover"]:
        cover()
        return 0
    if sys.argv[1:] == ["list"]:
        bus = dbus.SessionBus()
        text = bus.get_object(NAME, PATH).Windows(dbus_interface=IFACE, timeout=15)
        if text:
            print(text)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
