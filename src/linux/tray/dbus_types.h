// The structures that the tray's D-Bus interfaces send, with their wire
// forms. Registered once with QtDBus by RegisterDBusTypes().
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace pirkamero::linux {

// One picture of the icon: ARGB32, each pixel's bytes in network order.
struct IconPixmap {
  int width = 0;
  int height = 0;
  QByteArray argb;
};
using IconPixmaps = QList<IconPixmap>;

struct ToolTip {
  QString iconName;
  IconPixmaps pixmaps;
  QString title;
  QString text;
};

// A menu item's id and some of its properties.
struct MenuItemProperties {
  int id = 0;
  QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

struct MenuItemKeys {
  int id = 0;
  QStringList keys;
};
using MenuItemKeysList = QList<MenuItemKeys>;

void RegisterDBusTypes();

QDBusArgument& operator<<(QDBusArgument& out, const IconPixmap& p);
const QDBusArgument& operator>>(const QDBusArgument& in, IconPixmap& p);
QDBusArgument& operator<<(QDBusArgument& out, const ToolTip& t);
const QDBusArgument& operator>>(const QDBusArgument& in, ToolTip& t);
QDBusArgument& operator<<(QDBusArgument& out, const MenuItemProperties& m);
const QDBusArgument& operator>>(const QDBusArgument& in, MenuItemProperties& m);
QDBusArgument& operator<<(QDBusArgument& out, const MenuItemKeys& m);
const QDBusArgument& operator>>(const QDBusArgument& in, MenuItemKeys& m);

}  // namespace pirkamero::linux

Q_DECLARE_METATYPE(pirkamero::linux::IconPixmap)
Q_DECLARE_METATYPE(pirkamero::linux::ToolTip)
Q_DECLARE_METATYPE(pirkamero::linux::MenuItemProperties)
Q_DECLARE_METATYPE(pirkamero::linux::MenuItemKeys)
