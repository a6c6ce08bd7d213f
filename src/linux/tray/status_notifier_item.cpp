#include "status_notifier_item.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <utility>

#include "dbus_calls.h"
#include "dbus_menu.h"
#include "dbus_types.h"
#include "qt_text.h"
#include "ui_strings.h"

namespace pirkamero::linux_edition {
namespace {

constexpr auto kItemInterface = "org.kde.StatusNotifierItem";
constexpr auto kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr auto kWatcherPath = "/StatusNotifierWatcher";
constexpr auto kWatcherInterface = "org.kde.StatusNotifierWatcher";
constexpr auto kAppId = "hu.pirkamero.Pirkamero";
// The sizes panels ask for; each is drawn at its size.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64};
constexpr int kCallTimeoutMs = 2000;
// After a registration, the watcher's list is read this much later.
constexpr int kListCheckMs = 3000;
// The waits before registering again after a drop: doubled each time.
constexpr int kFirstRetryMs = 1000;
constexpr int kLastRetryMs = 60000;

// What each call takes, as the introspection after it lists it, and the
// standard interfaces' calls.
constexpr BusMethod kMethods[] = {
    {kItemInterface, "ContextMenu", "ii"},
    {kItemInterface, "Activate", "ii"},
    {kItemInterface, "SecondaryActivate", "ii"},
    {kItemInterface, "Scroll", "is"},
    {kItemInterface, "ProvideXdgActivationToken", "s"},
    {kPropertiesInterface, "Get", "ss"},
    {kPropertiesInterface, "GetAll", "s"},
    {kPropertiesInterface, "Set", "ssv"},
    {kIntrospectableInterface, "Introspect", ""},
};

constexpr auto kIntrospection = R"xml(<interface name="org.kde.StatusNotifierItem">
<property name="Category" type="s" access="read"/>
<property name="Id" type="s" access="read"/>
<property name="Title" type="s" access="read"/>
<property name="Status" type="s" access="read"/>
<property name="WindowId" type="i" access="read"/>
<property name="IconThemePath" type="s" access="read"/>
<property name="IconName" type="s" access="read"/>
<property name="IconPixmap" type="a(iiay)" access="read"/>
<property name="OverlayIconName" type="s" access="read"/>
<property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
<property name="AttentionIconName" type="s" access="read"/>
<property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
<property name="AttentionMovieName" type="s" access="read"/>
<property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
<property name="ItemIsMenu" type="b" access="read"/>
<property name="Menu" type="o" access="read"/>
<method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
<method name="ProvideXdgActivationToken"><arg name="token" type="s" direction="in"/></method>
<signal name="NewTitle"/>
<signal name="NewIcon"/>
<signal name="NewAttentionIcon"/>
<signal name="NewOverlayIcon"/>
<signal name="NewToolTip"/>
<signal name="NewStatus"><arg name="status" type="s"/></signal>
<signal name="NewMenu"/>
</interface>
)xml";

IconPixmaps PixmapsOf(const QIcon& icon) {
  IconPixmaps list;
  if (icon.isNull()) return list;
  for (const int size : kIconSizes) {
    const QImage image =
        icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    IconPixmap p{image.width(), image.height(), QByteArray()};
    p.argb.resize(qsizetype(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<quint32*>(p.argb.data());
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) *out++ = qToBigEndian(line[x]);
    }
    list.append(p);
  }
  return list;
}

}  // namespace

StatusNotifierItem::StatusNotifierItem(QList<QAction*> items, QDBusConnection bus, QObject* parent)
    : QDBusVirtualObject(parent),
      items_(std::move(items)),
      bus_(std::move(bus)),
      service_(QString("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid())),
      retryMs_(kFirstRetryMs) {
  RegisterDBusTypes();
  listCheck_.setSingleShot(true);
  listCheck_.setInterval(kListCheckMs);
  connect(&listCheck_, &QTimer::timeout, this, &StatusNotifierItem::CheckListed);
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, [this] {
    if (started_ && !registered_) RegisterWithWatcher(false);
  });
}

StatusNotifierItem::~StatusNotifierItem() {
  Stop();
}

// A change is signalled only while a host shows the item: a host that comes
// later reads the icon and the tip as they are then, and a signal nobody
// listens to would cost most of a tick at every change of the tip.
void StatusNotifierItem::SetIcon(const QIcon& icon) {
  icon_ = icon;
  if (started_ && shown_) Emit("NewIcon");
}

void StatusNotifierItem::SetTip(const QString& tip) {
  if (tip == tip_) return;
  tip_ = tip;
  if (started_ && shown_) Emit("NewToolTip");
}

void StatusNotifierItem::Start() {
  if (started_ || !bus_.isConnected()) return;
  dbusMenu_ = std::make_unique<DBusMenu>(items_, bus_);
  if (!bus_.registerVirtualObject(kPath, this) ||
      !bus_.registerVirtualObject(DBusMenu::kPath, dbusMenu_.get())) {
    bus_.unregisterObject(kPath);
    dbusMenu_.reset();
    return;
  }
  bus_.registerService(service_);
  started_ = true;

  watcher_ = new QDBusServiceWatcher(kWatcherService, bus_,
                                     QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          &StatusNotifierItem::WatcherOwnerChanged);
  for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
    bus_.connect(kWatcherService, kWatcherPath, kWatcherInterface, signal, this,
                 SLOT(HostsChanged()));
  }
  bus_.connect(kWatcherService, kWatcherPath, kWatcherInterface, "StatusNotifierItemUnregistered",
               this, SLOT(ItemUnregistered(QString)));
  if (bus_.interface()->isServiceRegistered(kWatcherService)) RegisterWithWatcher(true);
}

void StatusNotifierItem::Stop() {
  if (!started_) return;
  started_ = false;
  delete watcher_;
  watcher_ = nullptr;
  for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
    bus_.disconnect(kWatcherService, kWatcherPath, kWatcherInterface, signal, this,
                    SLOT(HostsChanged()));
  }
  bus_.disconnect(kWatcherService, kWatcherPath, kWatcherInterface,
                  "StatusNotifierItemUnregistered", this, SLOT(ItemUnregistered(QString)));
  listCheck_.stop();
  retry_.stop();
  // The watcher drops the item when its name goes.
  bus_.unregisterService(service_);
  bus_.unregisterObject(kPath);
  bus_.unregisterObject(DBusMenu::kPath);
  dbusMenu_.reset();
  registered_ = false;
  panel_ = false;
  SetShown(false);
}

void StatusNotifierItem::WatcherOwnerChanged(const QString&, const QString&,
                                             const QString& newOwner) {
  registered_ = false;
  listCheck_.stop();
  retry_.stop();
  retryMs_ = kFirstRetryMs;
  panel_ = false;
  if (newOwner.isEmpty()) {
    SetShown(false);
  } else {
    // A new watcher, or the panel restarted: it knows nothing of us yet.
    RegisterWithWatcher(false);
  }
}

void StatusNotifierItem::HostsChanged() {
  if (registered_) AskForHost(false);
}

void StatusNotifierItem::RegisterWithWatcher(bool wait) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, kWatcherInterface, "RegisterStatusNotifierItem");
  // By the object's path, so the watcher knows the item by this
  // connection: GNOME Shell's AppIndicator extension, given the item's own
  // name instead, also follows that name, and when its answer comes after
  // the item's properties it clears them and drops the item ("While
  // initalizing proxy ... Argument two may not be null"), at about half
  // the shell's starts. Every watcher takes the path form.
  call << QString(kPath);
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
    if (!started_) return;
    if (w->isError()) {
      OnDropped();
      return;
    }
    Registered();
    AskForHost(false);
  });
}

void StatusNotifierItem::Registered() {
  registered_ = true;
  retry_.stop();
  listCheck_.start();
}

// Whether the watcher lists the item: by the name it registered, or by the
// connection's own name, as some watchers keep it, alone or with the path.
bool StatusNotifierItem::IsThisItem(const QString& item) const {
  for (const QString& name : {service_, bus_.baseService()}) {
    if (item == name || item.startsWith(name + '/') || item.startsWith(name + '@')) return true;
  }
  return false;
}

void StatusNotifierItem::CheckListed() {
  if (!started_ || !registered_) return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kPropertiesInterface, "Get");
  call << QString(kWatcherInterface) << QString("RegisteredStatusNotifierItems");
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    if (!started_ || !registered_) return;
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

void StatusNotifierItem::ItemUnregistered(const QString& item) {
  if (started_ && registered_ && IsThisItem(item)) OnDropped();
}

// The watcher has not got the item: it is not shown, and registers again
// after a wait that doubles each time.
void StatusNotifierItem::OnDropped() {
  registered_ = false;
  listCheck_.stop();
  SetShown(false);
  if (!started_) return;
  retry_.start(retryMs_);
  retryMs_ = std::min(retryMs_ * 2, kLastRetryMs);
}

void StatusNotifierItem::AskForHost(bool wait) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kPropertiesInterface, "Get");
  call << QString(kWatcherInterface) << QString("IsStatusNotifierHostRegistered");
  auto hostFrom = [](const QDBusMessage& answer) {
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
           answer.arguments().first().value<QDBusVariant>().variant().toBool();
  };
  if (wait) {
    panel_ = hostFrom(bus_.call(call, QDBus::Block, kCallTimeoutMs));
    SetShown(panel_);
    return;
  }
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, hostFrom](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (!started_ || !registered_) return;
            panel_ = hostFrom(w->reply());
            SetShown(panel_);
          });
}

void StatusNotifierItem::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  emit ShownChanged(shown_);
}

void StatusNotifierItem::Emit(const char* signal) {
  bus_.send(QDBusMessage::createSignal(kPath, kItemInterface, signal));
}

QVariantMap StatusNotifierItem::Properties() const {
  const IconPixmaps none;
  return {
      {"Category", "ApplicationStatus"},
      {"Id", kAppId},
      {"Title", Q(text::kForm1Caption)},
      {"Status", "Active"},
      {"WindowId", 0},
      {"IconThemePath", QString()},
      {"IconName", QString()},
      {"IconPixmap", QVariant::fromValue(PixmapsOf(icon_))},
      {"OverlayIconName", QString()},
      {"OverlayIconPixmap", QVariant::fromValue(none)},
      {"AttentionIconName", QString()},
      {"AttentionIconPixmap", QVariant::fromValue(none)},
      {"AttentionMovieName", QString()},
      {"ToolTip", QVariant::fromValue(ToolTip{QString(), none, tip_, QString()})},
      {"ItemIsMenu", false},
      {"Menu", QVariant::fromValue(QDBusObjectPath(DBusMenu::kPath))},
  };
}

bool StatusNotifierItem::handleMessage(const QDBusMessage& message,
                                       const QDBusConnection& connection) {
  const BusMethod* method = FindBusMethod(kMethods, message);
  if (method == nullptr) return false;
  if (!AcceptableCall(*method, message)) {
    return RefuseCall(message, connection,
                      QString("%1 takes (%2)")
                          .arg(message.member(), QLatin1StringView(method->signature.data())));
  }
  // Introspection is Qt's, from introspect() below.
  if (method->interface == kIntrospectableInterface) return false;

  const QString member = message.member();
  const QVariantList args = message.arguments();
  auto reply = [&](const QVariantList& out) {
    connection.send(message.createReply(out));
    return true;
  };

  if (method->interface == kPropertiesInterface) {
    if (member == "Get") {
      const QVariantMap all = Properties();
      const QString name = args[1].toString();
      if (!all.contains(name)) return RefuseCall(message, connection, "no such property");
      return reply({QVariant::fromValue(QDBusVariant(all.value(name)))});
    }
    if (member == "GetAll") return reply({Properties()});
    connection.send(message.createErrorReply(QDBusError::PropertyReadOnly, "read only"));
    return true;
  }

  // A click on the icon: the host's Activate. Panels send no double-click,
  // so this is what shows the window.
  if (member == "Activate") {
    reply({});
    const QByteArray token = std::exchange(activationToken_, QByteArray());
    if (!token.isEmpty() && QGuiApplication::platformName().startsWith("wayland")) {
      qputenv("XDG_ACTIVATION_TOKEN", token);
    }
    emit Activated(token);
    return true;
  }
  if (member == "ContextMenu") {
    reply({});
    emit ContextMenuAt(QPoint(args[0].toInt(), args[1].toInt()));
    return true;
  }
  // The panel's leave to take the focus, sent just before Activate on
  // Wayland: Qt's Wayland plugin hands it to the compositor at the window's
  // next activation. Only the latest is kept, and only until that Activate.
  if (member == "ProvideXdgActivationToken") {
    const QString token = args[0].toString();
    if (!ActivationTokenAcceptable(token)) {
      return RefuseCall(message, connection, "not an activation token");
    }
    activationToken_ = token.toLatin1();
    return reply({});
  }
  // The middle button and the wheel do nothing, as on the other trays.
  return reply({});
}

std::span<const BusMethod> StatusNotifierItem::Methods() {
  return kMethods;
}

QString StatusNotifierItem::introspect(const QString&) const {
  return kIntrospection;
}

}  // namespace pirkamero::linux_edition
