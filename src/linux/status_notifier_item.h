// The tray icon as a StatusNotifierItem on the session bus, for the panels
// that show icons that way (KDE, GNOME's AppIndicator, Xfce, LXQt, waybar,
// swaybar). It follows the panel's watcher: registers when one appears,
// again when it restarts, and tells whether a host shows it.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QIcon>
#include <memory>

class QDBusServiceWatcher;
class QMenu;

namespace pirkamero::linux_edition {

class DBusMenu;

class StatusNotifierItem : public QDBusVirtualObject {
  Q_OBJECT

 public:
  static constexpr const char* kPath = "/StatusNotifierItem";

  StatusNotifierItem(QMenu* menu, QDBusConnection bus, QObject* parent = nullptr);
  ~StatusNotifierItem() override;

  void SetIcon(const QIcon& icon);
  void SetTip(const QString& tip);

  // Exports the item and registers it with a watcher that runs now,
  // waiting for its answer, so the caller knows at once.
  void Start();
  // Takes the item off the bus.
  void Stop();
  // Registered with a watcher that has a host: the icon is on a panel.
  bool Shown() const { return shown_; }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 signals:
  void Activated();
  void ContextMenuAt(const QPoint& at);
  void ShownChanged(bool shown);

 private slots:
  void HostsChanged();

 private:
  void WatcherOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
  void RegisterWithWatcher(bool wait);
  void AskForHost(bool wait);
  void SetShown(bool shown);
  QVariantMap Properties() const;
  void Emit(const char* signal);

  QMenu* menu_;
  QDBusConnection bus_;
  QString service_;
  std::unique_ptr<DBusMenu> dbusMenu_;
  QDBusServiceWatcher* watcher_ = nullptr;
  QIcon icon_;
  QString tip_;
  bool started_ = false;
  bool registered_ = false;
  bool shown_ = false;
};

}  // namespace pirkamero::linux_edition
