#include "watcher_client.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <algorithm>
#include <utility>

#include "dbus_calls.h"

namespace pirkamero::linux {
namespace {

constexpr auto kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr auto kWatcherPath = "/StatusNotifierWatcher";
constexpr auto kWatcherInterface = "org.kde.StatusNotifierWatcher";
constexpr int kCallTimeoutMs = 2000;
// After a registration, the watcher's list is read this much later.
constexpr int kListCheckMs = 3000;
// The waits before registering again after a drop: doubled each time.
constexpr int kFirstRetryMs = 1000;
constexpr int kLastRetryMs = 60000;

constexpr const char* kHostSignals[] = {"StatusNotifierHostRegistered",
                                        "StatusNotifierHostUnregistered"};

}  // namespace

WatcherClient::WatcherClient(QString service, QString path, QDBusConnection bus, QObject* parent)
    : QObject(parent),
      service_(std::move(service)),
      path_(std::move(path)),
      bus_(std::move(bus)),
      retryMs_(kFirstRetryMs) {
  listCheck_.setSingleShot(true);
  listCheck_.setInterval(kListCheckMs);
  connect(&listCheck_, &QTimer::timeout, this, &WatcherClient::CheckListed);
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, [this] {
    if (Running() && !IsRegistered(state_)) RegisterWithWatcher(false);
  });
}

WatcherClient::~WatcherClient() {
  Stop();
}

bool WatcherClient::IsRegistered(State state) {
  return state == State::Registered || state == State::Rejoined || state == State::Moved ||
         state == State::Shown;
}

bool WatcherClient::HasPanel(State state) {
  return state == State::Dropped || state == State::Rejoined || state == State::Shown;
}

bool WatcherClient::IsShown(State state) {
  return state == State::Moving || state == State::Moved || state == State::Shown;
}

bool WatcherClient::Shown() const {
  return IsShown(state_);
}

bool WatcherClient::PanelRuns() const {
  return HasPanel(state_);
}

void WatcherClient::Become(State next) {
  const bool wasShown = IsShown(state_);
  state_ = next;
  if (IsShown(next) != wasShown) emit ShownChanged(IsShown(next));
}

void WatcherClient::Start() {
  if (Running()) return;
  state_ = State::Unregistered;
  watcher_ = new QDBusServiceWatcher(kWatcherService, bus_,
                                     QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          &WatcherClient::WatcherOwnerChanged);
  for (const char* signal : kHostSignals) {
    bus_.connect(kWatcherService, kWatcherPath, kWatcherInterface, signal, this,
                 SLOT(HostsChanged()));
  }
  bus_.connect(kWatcherService, kWatcherPath, kWatcherInterface, "StatusNotifierItemUnregistered",
               this, SLOT(ItemUnregistered(QString)));
  if (bus_.interface()->isServiceRegistered(kWatcherService)) RegisterWithWatcher(true);
}

void WatcherClient::Stop() {
  if (!Running()) return;
  state_ = State::Off;
  delete watcher_;
  watcher_ = nullptr;
  for (const char* signal : kHostSignals) {
    bus_.disconnect(kWatcherService, kWatcherPath, kWatcherInterface, signal, this,
                    SLOT(HostsChanged()));
  }
  bus_.disconnect(kWatcherService, kWatcherPath, kWatcherInterface,
                  "StatusNotifierItemUnregistered", this, SLOT(ItemUnregistered(QString)));
  listCheck_.stop();
  retry_.stop();
}

void WatcherClient::WatcherOwnerChanged(const QString&, const QString&, const QString& newOwner) {
  if (!Running()) return;
  listCheck_.stop();
  retry_.stop();
  retryMs_ = kFirstRetryMs;
  if (newOwner.isEmpty()) {
    Become(State::Unregistered);
  } else {
    // A new watcher, or the panel restarted: it knows nothing of us yet.
    Become(IsShown(state_) ? State::Moving : State::Unregistered);
    RegisterWithWatcher(false);
  }
}

void WatcherClient::HostsChanged() {
  if (IsRegistered(state_)) AskForHost(false);
}

void WatcherClient::RegisterWithWatcher(bool wait) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, kWatcherInterface, "RegisterStatusNotifierItem");
  // By the object's path, so the watcher knows the item by this
  // connection: GNOME Shell's AppIndicator extension, given the item's own
  // name instead, also follows that name, and when its answer comes after
  // the item's properties it clears them and drops the item ("While
  // initalizing proxy ... Argument two may not be null"), at about half
  // the shell's starts. Every watcher takes the path form.
  call << path_;
  if (wait) {
    const QDBusMessage answer = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage) {
      OnDropped();
      return;
    }
    Registered();
    AskForHost(true);
    return;
  }
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    if (!Running()) return;
    if (w->isError()) {
      OnDropped();
      return;
    }
    Registered();
    AskForHost(false);
  });
}

void WatcherClient::Registered() {
  switch (state_) {
    case State::Unregistered:
      state_ = State::Registered;
      break;
    case State::Dropped:
      state_ = State::Rejoined;
      break;
    case State::Moving:
      state_ = State::Moved;
      break;
    default:
      break;  // registered already, by an earlier answer
  }
  retry_.stop();
  listCheck_.start();
}

// Whether the watcher lists the item: by the name it registered, or by the
// connection's own name, as some watchers keep it, alone or with the path.
bool WatcherClient::IsThisItem(const QString& item) const {
  for (const QString& name : {service_, bus_.baseService()}) {
    if (item == name || item.startsWith(name + '/') || item.startsWith(name + '@')) return true;
  }
  return false;
}

void WatcherClient::CheckListed() {
  if (!IsRegistered(state_)) return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kPropertiesInterface, "Get");
  call << QString(kWatcherInterface) << QString("RegisteredStatusNotifierItems");
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    if (!IsRegistered(state_)) return;
    const QDBusMessage answer = w->reply();
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) return;
    const QStringList items =
        answer.arguments().first().value<QDBusVariant>().variant().toStringList();
    for (const QString& item : items) {
      if (IsThisItem(item)) {
        retryMs_ = kFirstRetryMs;
        return;
      }
    }
    OnDropped();
  });
}

void WatcherClient::ItemUnregistered(const QString& item) {
  if (IsRegistered(state_) && IsThisItem(item)) OnDropped();
}

// The watcher has not got the item: it is not shown, and registers again
// after a wait that doubles each time.
void WatcherClient::OnDropped() {
  listCheck_.stop();
  if (!Running()) return;
  Become(HasPanel(state_) ? State::Dropped : State::Unregistered);
  retry_.start(retryMs_);
  retryMs_ = std::min(retryMs_ * 2, kLastRetryMs);
}

void WatcherClient::AskForHost(bool wait) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kPropertiesInterface, "Get");
  call << QString(kWatcherInterface) << QString("IsStatusNotifierHostRegistered");
  auto hostFrom = [](const QDBusMessage& answer) {
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
           answer.arguments().first().value<QDBusVariant>().variant().toBool();
  };
  if (wait) {
    HostAnswered(hostFrom(bus_.call(call, QDBus::Block, kCallTimeoutMs)));
    return;
  }
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, hostFrom](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (!IsRegistered(state_)) return;
            HostAnswered(hostFrom(w->reply()));
          });
}

// Registered: shown where the watcher has a host.
void WatcherClient::HostAnswered(bool host) {
  Become(host ? State::Shown : State::Registered);
}

}  // namespace pirkamero::linux
