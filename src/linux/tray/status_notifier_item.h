// The tray icon as a StatusNotifierItem on the session bus, for the panels
// that show icons that way (KDE, GNOME's AppIndicator, Xfce, LXQt, waybar,
// swaybar). Through its WatcherClient it follows the panel's watcher:
// registers when one appears, again when it restarts or drops the item, and
// tells whether a host shows it.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QIcon>
#include <QList>
#include <memory>
#include <span>

#include "dbus_calls.h"
#include "watcher_client.h"

class QAction;

namespace pirkamero::linux {

class DBusMenu;

class StatusNotifierItem : public QDBusVirtualObject {
  Q_OBJECT

 public:
  static constexpr const char* kPath = "/StatusNotifierItem";

  StatusNotifierItem(QList<QAction*> items, QDBusConnection bus, QObject* parent = nullptr);
  ~StatusNotifierItem() override;

  void SetIcon(const QIcon& icon);
  void SetTip(const QString& tip);

  // Exports the item and registers it with a watcher that runs now,
  // waiting for its answer, so the caller knows at once.
  void Start();
  // Takes the item off the bus.
  void Stop();
  // Registered with a watcher that has a host: the icon is on a panel.
  bool Shown() const { return watcherClient_.Shown(); }
  // A watcher with a host runs, whether or not it shows the item just now
  // (it may have dropped it, and the item is registering again).
  bool PanelRuns() const { return watcherClient_.PanelRuns(); }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
  // The calls the item answers and what each takes.
  static std::span<const BusMethod> Methods();

 signals:
  // The host's click on the icon, with the activation token the panel
  // provided since the last one, if any (on Wayland already handed to Qt).
  void Activated(const QByteArray& activationToken);
  void ContextMenuAt(const QPoint& at);
  void ShownChanged(bool shown);

 private:
  // The item's own calls, taken in by DispatchBusCall.
  bool Answer(const BusCall& call);
  QVariantMap Properties() const;
  void Emit(const char* signal);

  QList<QAction*> items_;
  QDBusConnection bus_;
  QString service_;
  std::unique_ptr<DBusMenu> dbusMenu_;
  WatcherClient watcherClient_;
  QIcon icon_;
  QString tip_;
  // The panel's latest activation token, until the next Activate.
  QByteArray activationToken_;
};

}  // namespace pirkamero::linux
