#!/usr/bin/python3
"""Reads the program's windows as a screen reader does, through AT-SPI.

  atspi.py tree APP          every object shown, one a line, indented:
                             role|name|value|minimum|maximum (no value: empty)
  atspi.py set APP NAME V    sets the value of the slider named NAME to V
  atspi.py events APP S      listens S seconds; prints role|name|value of
                             each value change of the APP's objects
  atspi.py notifications APP each notification APP shows, with what stands
                             beside it: the objects shown that have a name
                             or a text, role|name|text one a line, and an
                             empty line after it
  atspi.py notification-middle APP
                             "X Y" of the middle of the first one, on the
                             screen"""
import sys

import pyatspi


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    sys.exit(f"atspi.py: no application {name}")


def value_of(acc):
    try:
        v = acc.queryValue()
    except NotImplementedError:
        return "||"
    return f"{v.currentValue:g}|{v.minimumValue:g}|{v.maximumValue:g}"


def walk(acc, depth=0):
    if not acc.getState().contains(pyatspi.STATE_SHOWING):
        return
    yield depth, acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def role_name(acc):
    # at-spi2-core 2.56 (Debian 13) names a push button "button"; the
    # scenarios read one name on every release.
    if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        return "push button"
    return acc.getRoleName()


def tree(app):
    for i in range(app.childCount):
        for depth, acc in walk(app.getChildAtIndex(i)):
            print("  " * depth + f"{role_name(acc)}|{acc.name}|{value_of(acc)}")


def set_value(app, name, value):
    for i in range(app.childCount):
        for _, acc in walk(app.getChildAtIndex(i)):
            if acc.getRole() == pyatspi.ROLE_SLIDER and acc.name == name:
                acc.queryValue().currentValue = float(value)
                return
    sys.exit(f"atspi.py: no slider {name}")


def events(app_name, seconds):
    from gi.repository import GLib

    def changed(event):
        source = event.source
        if source is not None and source.getApplication().name == app_name:
            print(f"{role_name(source)}|{source.name}|{value_of(source).split('|')[0]}",
                  flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-value")
    GLib.timeout_add(int(float(seconds) * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()


def text_of(acc):
    try:
        return acc.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def notifications(app):
    for i in range(app.childCount):
        for _, acc in walk(app.getChildAtIndex(i)):
            if acc.getRole() != pyatspi.ROLE_NOTIFICATION:
                continue
            # The desktop's name of the program and the close button may
            # stand beside the notification in its popup.
            for _, shown in walk(acc.parent or acc):
                text = text_of(shown)
                if shown.getRole() == pyatspi.ROLE_NOTIFICATION or shown.name or text:
                    print(f"{role_name(shown)}|{shown.name}|{text}")
            print()


def notification_middle(app):
    for i in range(app.childCount):
        for _, acc in walk(app.getChildAtIndex(i)):
            if acc.getRole() == pyatspi.ROLE_NOTIFICATION:
                box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(box.x + box.width // 2, box.y + box.height // 2)
                return
    sys.exit("atspi.py: no notification shown")


command, app = sys.argv[1], sys.argv[2]
if command == "tree":
    tree(app_named(app))
elif command == "set":
    set_value(app_named(app), sys.argv[3], sys.argv[4])
elif command == "events":
    events(app, sys.argv[3])
elif command == "notifications":
    notifications(app_named(app))
elif command == "notification-middle":
    notification_middle(app_named(app))
