// The notification-area icon. Where no tray host is running yet, the icon
// waits for one and is shown as soon as one appears.
#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

class QMenu;

namespace pirkamero::linux_edition {

class TrayIcon : public QObject {
  Q_OBJECT

 public:
  // `hostAvailable` tells whether a tray host runs (normally
  // QSystemTrayIcon::isSystemTrayAvailable).
  TrayIcon(QMenu* menu, std::function<bool()> hostAvailable, QObject* parent = nullptr);

  void SetIcon(const QIcon& icon) { icon_.setIcon(icon); }
  // An unchanged tip is not sent again.
  void SetTip(const QString& tip) {
    if (tip != icon_.toolTip()) icon_.setToolTip(tip);
  }
  QString Tip() const { return icon_.toolTip(); }

  // Puts the icon into the tray (now, or when a host appears).
  void Add();
  // Takes it out for good.
  void Remove();
  // The icon is in a running tray host, so the user can reach the program.
  bool Docked() const { return docked_; }

 signals:
  void DoubleClicked();
  void DockedChanged(bool docked);

 private:
  void Check();

  QSystemTrayIcon icon_;
  QTimer watch_;
  std::function<bool()> hostAvailable_;
  bool wanted_ = false;
  bool docked_ = false;
};

}  // namespace pirkamero::linux_edition
