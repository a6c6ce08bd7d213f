#include "notifications_dbus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>
#include <utility>

#include "dbus_calls.h"

namespace pirkamero::linux {
namespace {
constexpr auto kService = "org.freedesktop.Notifications";
constexpr auto kPath = "/org/freedesktop/Notifications";
constexpr auto kInterface = "org.freedesktop.Notifications";
constexpr auto kDefaultAction = "default";
// Critical: the memory is nearly gone. Servers keep such a one up until
// it is clicked or taken back.
constexpr uchar kUrgencyCritical = 2;
// The server's own choice of how long it stays.
constexpr int kServerTimeout = -1;
// A server that does not answer is not waited for beyond this; the call
// then counts as not done.
constexpr int kCallTimeoutMs = 10000;

bool IsReply(const QDBusMessage& reply, const char* signature) {
  return reply.type() == QDBusMessage::ReplyMessage && reply.signature() == signature;
}
}  // namespace

NotificationsDbus::NotificationsDbus(const QDBusConnection& bus, QString appName, QString icon,
                                     QString desktopEntry, QString actionLabel, QObject* parent)
    : Notifications(parent),
      bus_(bus),
      appName_(std::move(appName)),
      icon_(std::move(icon)),
      desktopEntry_(std::move(desktopEntry)),
      actionLabel_(std::move(actionLabel)) {
  // From any sender: the name's owner may change, and each signal is
  // matched against the server that answered (Ours).
  bus_.connect(QString(), kPath, kInterface, "ActionInvoked", this,
               SLOT(OnActionInvoked(QDBusMessage)));
  bus_.connect(QString(), kPath, kInterface, "ActivationToken", this,
               SLOT(OnActivationToken(QDBusMessage)));
  bus_.connect(QString(), kPath, kInterface, "NotificationClosed", this,
               SLOT(OnClosed(QDBusMessage)));
}

void NotificationsDbus::Send(const QString& summary, const QString& body, Answer answered) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  const QVariantMap hints{{"desktop-entry", desktopEntry_},
                          {"urgency", QVariant::fromValue(kUrgencyCritical)}};
  call << appName_ << out_ << icon_ << summary << body << QStringList{kDefaultAction, actionLabel_}
       << hints << kServerTimeout;
  Call(call, [this, answered](const QDBusMessage& reply) {
    // One id, and never 0, which means "none" in the next Notify.
    const uint id = IsReply(reply, "u") ? reply.arguments().at(0).toUInt() : 0;
    if (id == 0) {
      answered(false);
      return;
    }
    if (server_ != reply.service() || out_ != id) token_.clear();
    server_ = reply.service();
    out_ = id;
    answered(true);
  });
}

void NotificationsDbus::Withdraw(Answer answered) {
  if (out_ == 0) {
    answered(true);
    return;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(server_, kPath, kInterface, "CloseNotification");
  call << out_;
  const uint id = out_;
  Call(call, [this, id, answered](const QDBusMessage& reply) {
    const bool done = IsReply(reply, "");
    if (done && out_ == id) {
      out_ = 0;
      token_.clear();
    }
    answered(done);
  });
}

void NotificationsDbus::Call(const QDBusMessage& call,
                             const std::function<void(const QDBusMessage&)>& answered) {
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [answered](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            answered(finished->reply());
          });
}

bool NotificationsDbus::Ours(const QDBusMessage& message, const char* signature) const {
  return out_ != 0 && message.service() == server_ && message.signature() == signature &&
         message.arguments().at(0).toUInt() == out_;
}

void NotificationsDbus::OnActionInvoked(const QDBusMessage& message) {
  if (!Ours(message, "us") || message.arguments().at(1).toString() != kDefaultAction) return;
  // As the tray's click does: Qt's Wayland plugin hands the token to the
  // compositor when the window is next activated.
  const QByteArray token = std::exchange(token_, QByteArray());
  if (!token.isEmpty() && QGuiApplication::platformName().startsWith("wayland")) {
    qputenv("XDG_ACTIVATION_TOKEN", token);
  }
  emit Clicked();
}

// Sent just before ActionInvoked; only the latest is kept.
void NotificationsDbus::OnActivationToken(const QDBusMessage& message) {
  if (!Ours(message, "us")) return;
  const QString token = message.arguments().at(1).toString();
  if (ActivationTokenAcceptable(token)) token_ = token.toLatin1();
}

// Dismissed by the user or expired: the next one replaces nothing.
void NotificationsDbus::OnClosed(const QDBusMessage& message) {
  if (!Ours(message, "uu")) return;
  out_ = 0;
  token_.clear();
}

}  // namespace pirkamero::linux
