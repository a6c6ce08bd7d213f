#include "status_notifier_item.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <utility>

#include "dbus_calls.h"
#include "dbus_menu.h"
#include "dbus_types.h"
#include "desktop_entry.h"
#include "qt_text.h"
#include "ui_strings.h"

namespace pirkamero::linux {
namespace {

constexpr auto kItemInterface = "org.kde.StatusNotifierItem";
// The sizes panels ask for; each is drawn at its size.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64};

// What each call takes, as the introspection after it lists it.
constexpr BusMethod kMethods[] = {
    {kItemInterface, "ContextMenu", "ii"},
    {kItemInterface, "Activate", "ii"},
    {kItemInterface, "SecondaryActivate", "ii"},
    {kItemInterface, "Scroll", "is"},
    {kItemInterface, "ProvideXdgActivationToken", "s"},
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
    // The ratio of 1.0 keeps the pixels at the size asked for on a scaled screen too; at 2, 16
    // would become 32.
    const QImage image =
        icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    // The image's own measures are used, since an icon may return less than was asked.
    IconPixmap p{image.width(), image.height(), QByteArray()};
    // Four bytes a pixel: 22 by 22 takes 1936.
    p.argb.resize(qsizetype(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<quint32*>(p.argb.data());
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
      // On a little-endian machine 0xAARRGGBB lies in memory as BB GG RR AA; the swap makes it AA
      // RR GG BB, the order the bus format wants.
      for (int x = 0; x < image.width(); ++x) *out++ = qToBigEndian(line[x]);
    }
    list.append(p);
  }
  return list;
}

}  // namespace

// Process 4242 gets the name org.kde.StatusNotifierItem-4242-1. watcherClient_ is built from
// service_ and bus_, so both have to be declared before it. Nothing is on the bus until Start.
StatusNotifierItem::StatusNotifierItem(QList<QAction*> items, QDBusConnection bus, QObject* parent)
    : QDBusVirtualObject(parent),
      items_(std::move(items)),
      bus_(std::move(bus)),
      service_(QString("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid())),
      watcherClient_(service_, kPath, bus_) {
  RegisterDBusTypes();
  connect(&watcherClient_, &WatcherClient::ShownChanged, this, &StatusNotifierItem::ShownChanged);
}

// Takes both objects off the bus while the members still exist; a shown item still emits
// ShownChanged(false) from here.
StatusNotifierItem::~StatusNotifierItem() {
  Stop();
}

// A change is signalled only while a host shows the item: a host that comes
// later reads the icon and the tip as they are then, and a signal nobody
// listens to would cost most of a tick at every change of the tip.
void StatusNotifierItem::SetIcon(const QIcon& icon) {
  icon_ = icon;
  if (Shown()) Emit("NewIcon");
}

void StatusNotifierItem::SetTip(const QString& tip) {
  if (tip == tip_) return;
  tip_ = tip;
  if (Shown()) Emit("NewToolTip");
}

void StatusNotifierItem::Start() {
  if (watcherClient_.Running() || !bus_.isConnected()) return;
  dbusMenu_ = std::make_unique<DBusMenu>(items_, bus_);
  // Both objects are exported before the name is taken and the watcher client starts, so a host
  // that hears of the item can read it and its menu at once.
  if (!bus_.registerVirtualObject(kPath, this) ||
      !bus_.registerVirtualObject(DBusMenu::kPath, dbusMenu_.get())) {
    // The item may have been registered before the menu failed; both go, so a later Start begins
    // afresh.
    bus_.unregisterObject(kPath);
    dbusMenu_.reset();
    return;
  }
  bus_.registerService(service_);
  watcherClient_.Start();
}

void StatusNotifierItem::Stop() {
  if (!watcherClient_.Running()) return;
  // Read before the client stops, as the last line has to know the state until then.
  const bool wasShown = Shown();
  watcherClient_.Stop();
  // The watcher drops the item when its name goes.
  bus_.unregisterService(service_);
  // The paths are cleared before the menu object is deleted, so no call is routed to a deleted
  // menu.
  bus_.unregisterObject(kPath);
  bus_.unregisterObject(DBusMenu::kPath);
  dbusMenu_.reset();
  if (wasShown) emit ShownChanged(false);
}

// The signal carries no value: hosts answer it by reading the property. NewStatus, which has an
// argument, cannot be sent this way.
void StatusNotifierItem::Emit(const char* signal) {
  bus_.send(QDBusMessage::createSignal(kPath, kItemInterface, signal));
}

QVariantMap StatusNotifierItem::Properties() const {
  const IconPixmaps none;
  return {
      {"Category", "ApplicationStatus"},
      {"Id", Q(kAppId)},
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
  // Introspection is Qt's, from introspect() below.
  return DispatchBusCall(
      kMethods, message, connection, [this] { return Properties(); },
      [this](const BusCall& call) { return Answer(call); });
}

bool StatusNotifierItem::Answer(const BusCall& call) {
  const QString member = call.Member();
  const QVariantList args = call.Args();

  // A click on the icon: the host's Activate. Panels send no double-click,
  // so this is what shows the window.
  if (member == "Activate") {
    call.Reply({});
    const QByteArray token = std::exchange(activationToken_, QByteArray());
    if (!token.isEmpty() && QGuiApplication::platformName().startsWith("wayland")) {
      qputenv("XDG_ACTIVATION_TOKEN", token);
    }
    emit Activated(token);
    return true;
  }
  if (member == "ContextMenu") {
    call.Reply({});
    emit ContextMenuAt(QPoint(args[0].toInt(), args[1].toInt()));
    return true;
  }
  // The panel's leave to take the focus, sent just before Activate on
  // Wayland: Qt's Wayland plugin hands it to the compositor at the window's
  // next activation. Only the latest is kept, and only until that Activate.
  if (member == "ProvideXdgActivationToken") {
    const QString token = args[0].toString();
    if (!ActivationTokenAcceptable(token)) {
      return call.Refuse("not an activation token");
    }
    activationToken_ = token.toLatin1();
    return call.Reply({});
  }
  // The middle button and the wheel do nothing, as on the other trays.
  return call.Reply({});
}

std::span<const BusMethod> StatusNotifierItem::Methods() {
  return kMethods;
}

QString StatusNotifierItem::introspect(const QString&) const {
  return kIntrospection;
}

}  // namespace pirkamero::linux
