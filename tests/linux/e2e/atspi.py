#!/usr/bin/python3
"""Reads the program's windows as a screen reader does, through AT-SPI.

  atspi.py tree APP          every object shown, one a line, indented:
                             role|name|value|minimum|maximum (no value: empty)
  atspi.py set APP NAME V    sets the value of the slider named NAME to V
  atspi.py events APP S      listens S seconds; prints role|name|value of
                             each value change of the APP's objects
  atspi.py notifications APP each window of APP that shows a notification:
                             its objects shown, role|name|text one a line,
                             and an empty line after it"""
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
        shown = [acc for _, acc in walk(app.getChildAtIndex(i))]
        if any(acc.getRole() == pyatspi.ROLE_NOTIFICATION for acc in shown):
            for acc in shown:
                print(f"{role_name(acc)}|{acc.name}|{text_of(acc)}")
            print()


command, app = sys.argv[1], sys.argv[2]
if command == "tree":
    tree(app_named(app))
elif command == "set":
    set_value(app_named(app), sys.argv[3], sys.argv[4])
elif command == "events":
    events(app, sys.argv[3])
elif command == "notifications":
    notifications(app_named(app))
