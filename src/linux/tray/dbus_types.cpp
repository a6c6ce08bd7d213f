/*
 * Gives the tray's structures their D-Bus wire forms, one writer and one reader for each. QtDBus
 * calls these operators once RegisterDBusTypes() has run, and takes each type's signature from
 * what its writer streams. Writer and reader must therefore keep the same field order.
 */
#include "dbus_types.h"

#include <QDBusMetaType>

namespace pirkamero::linux {

// The static's initializer runs on the first call only, so every StatusNotifierItem can call this
// from its constructor.
void RegisterDBusTypes() {
  static const bool once = [] {
    // Each structure goes before its list, whose signature is built from the element's.
    qDBusRegisterMetaType<IconPixmap>();
    qDBusRegisterMetaType<IconPixmaps>();
    qDBusRegisterMetaType<ToolTip>();
    qDBusRegisterMetaType<MenuItemProperties>();
    qDBusRegisterMetaType<MenuItemPropertiesList>();
    qDBusRegisterMetaType<MenuItemKeys>();
    qDBusRegisterMetaType<MenuItemKeysList>();
    qDBusRegisterMetaType<QList<int>>();
    return true;
  }();
  (void)once;
}

QDBusArgument& operator<<(QDBusArgument& out, const IconPixmap& p) {
  out.beginStructure();
  // Two ints and a byte array: (iiay).
  out << p.width << p.height << p.argb;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, IconPixmap& p) {
  in.beginStructure();
  in >> p.width >> p.height >> p.argb;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const ToolTip& t) {
  out.beginStructure();
  // Makes (sa(iiay)ss), as the item's introspection declares ToolTip.
  out << t.iconName << t.pixmaps << t.title << t.text;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ToolTip& t) {
  in.beginStructure();
  in >> t.iconName >> t.pixmaps >> t.title >> t.text;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const MenuItemProperties& m) {
  out.beginStructure();
  // The map goes out as a{sv}, making (ia{sv}).
  out << m.id << m.properties;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, MenuItemProperties& m) {
  in.beginStructure();
  in >> m.id >> m.properties;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const MenuItemKeys& m) {
  out.beginStructure();
  // Names only, no values: (ias).
  out << m.id << m.keys;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, MenuItemKeys& m) {
  in.beginStructure();
  in >> m.id >> m.keys;
  in.endStructure();
  return in;
}

}  // namespace pirkamero::linux
