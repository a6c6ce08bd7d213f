// The notification-area icon, on whichever tray the desktop has: a
// StatusNotifierItem panel over D-Bus, else an XEmbed tray. Where neither
// runs yet, the icon waits and appears as soon as one does, and it comes
// back after a panel restart.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QSystemTrayIcon;

namespace pirkamero::linux {

class StatusNotifierItem;

class TrayIcon : public QObject {
  Q_OBJECT

 public:
  // `xembedAvailable` tells whether an XEmbed tray runs (normally
  // QSystemTrayIcon::isSystemTrayAvailable). With `statusNotifier` the icon
  // is also offered on the session bus.
  // `items` are the menu's; a panel draws them itself, an XEmbed tray asks
  // for the menu with MenuWanted.
  TrayIcon(QList<QAction*> items, std::function<bool()> xembedAvailable, bool statusNotifier,
           QObject* parent = nullptr);
  ~TrayIcon() override;

  void SetIcon(const QIcon& icon);
  // An unchanged tip is not sent again.
  void SetTip(const QString& tip);
  QString Tip() const { return tip_; }

  // Puts the icon into the tray (now, or when a host appears).
  void Add();
  // Takes it out for good.
  void Remove();
  // The icon is in a running tray host, so the user can reach the program.
  bool Docked() const { return docked_; }

 signals:
  // A double-click on an XEmbed tray, a click (Activate) on a panel.
  void Activated();
  void DockedChanged(bool docked);
  // The menu should pop up there (screen coordinates).
  void MenuWanted(const QPoint& at);

 private:
  void Check();
  void ShowXEmbed(bool show);

  QIcon icon_;
  QString tip_;
  std::unique_ptr<StatusNotifierItem> item_;
  std::unique_ptr<QSystemTrayIcon> xembed_;
  QTimer watch_;
  std::function<bool()> xembedAvailable_;
  bool wanted_ = false;
  bool docked_ = false;
};

}  // namespace pirkamero::linux
