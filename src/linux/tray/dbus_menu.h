// The tray menu for hosts that draw menus themselves: the menu's items
// exported as com.canonical.dbusmenu. A click there triggers the QAction,
// exactly as a click in the program's own menu does.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QVariantMap>
#include <span>

#include "dbus_calls.h"

class QAction;

namespace pirkamero::linux {

class DBusMenu : public QDBusVirtualObject {
  Q_OBJECT

 public:
  static constexpr const char* kPath = "/MenuBar";

  DBusMenu(QList<QAction*> items, QDBusConnection bus, QObject* parent = nullptr);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
  // The calls the menu answers and what each takes.
  static std::span<const BusMethod> Methods();

  // An item's properties as the menu shows them now; id 0 is the menu itself.
  QVariantMap Properties(int id) const;
  // Runs what a click on the item runs.
  bool Click(int id);

 private:
  // The menu's own calls, taken in by DispatchBusCall.
  bool Answer(const BusCall& call);
  QAction* ActionOf(int id) const;
  QVariant Layout(int parentId, const QStringList& names) const;
  void ActionChanged(QAction* action);
  QVariant GroupProperties(const QList<int>& ids, const QStringList& names) const;

  QList<QAction*> items_;
  QDBusConnection bus_;
  uint revision_ = 1;
};

}  // namespace pirkamero::linux
