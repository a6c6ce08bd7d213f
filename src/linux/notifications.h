// Port: the desktop's notifications, through which the low-memory warning
// reaches a user whose window is hidden. The adapter is on the session bus
// (notifications_dbus.h); the tests give a fake.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace pirkamero::linux {

class Notifications : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Whether the call did what it asked, given once, later: the server
  // answers on its own time and the program does not wait for it.
  using Answer = std::function<void(bool done)>;

  // Puts the notification up, in the place of the one still out if any, so
  // that they never stack.
  virtual void Send(const QString& summary, const QString& body, Answer answered) = 0;
  // Takes back the one still out; done at once when none is.
  virtual void Withdraw(Answer answered) = 0;

 signals:
  // The user clicked the notification: show the window. An activation
  // token the server handed over has already been put where the window's
  // showing takes it from.
  void Clicked();
};

}  // namespace pirkamero::linux
