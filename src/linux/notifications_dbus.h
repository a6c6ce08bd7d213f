// The notifications on the session bus (org.freedesktop.Notifications):
// every call asynchronous, every reply and signal checked as a peer's call
// on the tray's objects is, since any program may own the server's name.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

#include "notifications.h"

class QDBusMessage;
class QDBusPendingCall;

namespace pirkamero::linux {

class NotificationsDbus final : public Notifications {
  Q_OBJECT

 public:
  // APP_NAME is the program's name as the desktop shows it, ICON the icon's
  // name in the theme, DESKTOP_ENTRY the installed launcher's name without
  // ".desktop", ACTION_LABEL the text of the click that shows the window.
  NotificationsDbus(const QDBusConnection& bus, QString appName, QString icon, QString desktopEntry,
                    QString actionLabel, QObject* parent = nullptr);

  void Send(const QString& summary, const QString& body, Answer answered) override;
  void Withdraw(Answer answered) override;

 private slots:
  void OnActionInvoked(const QDBusMessage& message);
  void OnActivationToken(const QDBusMessage& message);
  void OnClosed(const QDBusMessage& message);

 private:
  void Call(const QDBusMessage& call, const std::function<void(const QDBusMessage&)>& answered);
  // A signal about the one still out, from the server that put it up.
  bool Ours(const QDBusMessage& message, const char* signature) const;

  QDBusConnection bus_;
  QString appName_;
  QString icon_;
  QString desktopEntry_;
  QString actionLabel_;
  // The unique name of the server that answered the last Notify, and the
  // id it gave; 0 when none is out.
  QString server_;
  uint out_ = 0;
  // The token handed over for the one out, until its click.
  QByteArray token_;
};

}  // namespace pirkamero::linux
