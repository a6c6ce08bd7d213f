/*
 * Answers com.canonical.dbusmenu calls for a flat list of QActions. An item's id is its place in
 * items_ plus one and 0 is the root, so the list must keep its order while a menu host holds ids.
 * handleMessage checks each call and answers from the actions' present state by way of Properties,
 * Layout and GroupProperties. In the other direction, ActionChanged raises revision_ and signals
 * the change. Clicks are put off to the event loop, so the reply is sent before an action runs.
 */
#include "dbus_menu.h"

#include <QAction>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>

#include "dbus_types.h"

namespace pirkamero::linux_edition {
namespace {

constexpr auto kInterface = "com.canonical.dbusmenu";
constexpr auto kPropertiesInterface = "org.freedesktop.DBus.Properties";

// "&Kilép" → "_Kilép": the access key marks move from Qt's form to GTK's.
QString MenuLabel(const QString& text) {
  QString label;
  // "A && B_1" becomes "A & B__1": a doubled & is a plain one, and a plain _ is doubled so that it
  // marks no access key. A single & at the very end is kept as it is.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '&' && i + 1 < text.size()) {
      ++i;
      label += text[i] == '&' ? QString("&") : QString("_") + text[i];
    } else if (c == '_') {
      label += "__";
    } else {
      label += c;
    }
  }
  return label;
}

// An empty name list asks for every property; names the item does not have are left out without an
// error.
QVariantMap Only(const QVariantMap& all, const QStringList& names) {
  if (names.isEmpty()) return all;
  QVariantMap some;
  for (const QString& name : names) {
    if (all.contains(name)) some.insert(name, all.value(name));
  }
  return some;
}

QList<int> IntList(const QVariant& v) {
  // An array from the bus arrives still packed in a QDBusArgument and has to be streamed out; a
  // plain QList<int> is taken directly.
  if (v.canConvert<QDBusArgument>()) {
    QList<int> list;
    v.value<QDBusArgument>() >> list;
    return list;
  }
  return v.value<QList<int>>();
}

}  // namespace

DBusMenu::DBusMenu(QList<QAction*> items, QDBusConnection bus, QObject* parent)
    : QDBusVirtualObject(parent), items_(std::move(items)), bus_(std::move(bus)) {
  RegisterDBusTypes();
  for (QAction* action : items_) {
    // With `this` as context the connection ends with the menu, so a later change to the action
    // cannot call into a destroyed object.
    connect(action, &QAction::changed, this, [this, action] { ActionChanged(action); });
  }
}

// With three items, 1 to 3 give items_[0] to items_[2]; 0, 4 and negative ids give null. Callers
// that accept the root test for 0 themselves.
QAction* DBusMenu::ActionOf(int id) const {
  if (id < 1 || id > items_.size()) return nullptr;
  return items_[id - 1];
}

QVariantMap DBusMenu::Properties(int id) const {
  QVariantMap p;
  if (id == 0) {
    // Tells the host that the root has children to ask for.
    p.insert("children-display", "submenu");
    return p;
  }
  const QAction* action = ActionOf(id);
  if (action == nullptr) return p;
  if (action->isSeparator()) {
    p.insert("type", "separator");
  } else {
    p.insert("label", MenuLabel(action->text()));
  }
  p.insert("enabled", action->isEnabled());
  p.insert("visible", action->isVisible());
  if (action->isCheckable()) {
    p.insert("toggle-type", "checkmark");
    p.insert("toggle-state", action->isChecked() ? 1 : 0);
  }
  return p;
}

bool DBusMenu::Click(int id) {
  QAction* action = ActionOf(id);
  // Tested when the click runs, not when it arrives: the item may have been disabled in between.
  if (action == nullptr || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

// (ia{sv}av): the item, then its children each in a variant.
QVariant DBusMenu::Layout(int parentId, const QStringList& names) const {
  QDBusArgument layout;
  layout.beginStructure();
  layout << parentId << Only(Properties(parentId), names);
  // The element type is given explicitly so that an empty array still has the signature "av". A
  // single item, having no children, is answered with such an array.
  layout.beginArray(QMetaType::fromType<QDBusVariant>());
  if (parentId == 0) {
    for (int id = 1; id <= items_.size(); ++id) {
      QDBusArgument child;
      child.beginStructure();
      child << id << Only(Properties(id), names);
      child.beginArray(QMetaType::fromType<QDBusVariant>());
      child.endArray();
      child.endStructure();
      layout << QDBusVariant(QVariant::fromValue(child));
    }
  }
  layout.endArray();
  layout.endStructure();
  return QVariant::fromValue(layout);
}

QVariant DBusMenu::GroupProperties(const QList<int>& ids, const QStringList& names) const {
  MenuItemPropertiesList list;
  for (int id : ids) {
    // Unknown ids are passed over: of 0, 2 and 9 in a menu of three items, 0 and 2 are answered.
    if (id == 0 || ActionOf(id) != nullptr) list.append({id, Only(Properties(id), names)});
  }
  return QVariant::fromValue(list);
}

void DBusMenu::ActionChanged(QAction* action) {
  // indexOf gives -1 for an action not in the list, which becomes 0 and is dropped below, so the
  // root is never reported as a changed item.
  const int id = static_cast<int>(items_.indexOf(action)) + 1;
  if (id < 1) return;
  // Raised before the signals, so LayoutUpdated carries the same number that the next GetLayout
  // returns.
  ++revision_;
  QDBusMessage updated = QDBusMessage::createSignal(kPath, kInterface, "ItemsPropertiesUpdated");
  updated << QVariant::fromValue(MenuItemPropertiesList{{id, Properties(id)}})
          << QVariant::fromValue(MenuItemKeysList{});
  bus_.send(updated);
  QDBusMessage layout = QDBusMessage::createSignal(kPath, kInterface, "LayoutUpdated");
  layout << revision_ << 0;
  bus_.send(layout);
}

// True means the call has been answered, also when the answer is an error; on false QtDBus sends
// the caller an error itself. The argument count is tested before any argument is read.
bool DBusMenu::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString member = message.member();
  const QVariantList args = message.arguments();
  auto reply = [&](const QVariantList& out) {
    connection.send(message.createReply(out));
    return true;
  };
  auto invalid = [&](const QString& why) {
    connection.send(message.createErrorReply(QDBusError::InvalidArgs, why));
    return true;
  };

  if (message.interface() == kPropertiesInterface) {
    // Unsigned, because the interface declares Version as "u"; a plain 3 would go out as "i".
    QVariantMap all{{"Version", 3u},
                    {"TextDirection", "ltr"},
                    {"Status", "normal"},
                    {"IconThemePath", QStringList()}};
    if (member == "Get" && args.size() == 2) {
      if (!all.contains(args[1].toString())) return invalid("no such property");
      return reply({QVariant::fromValue(QDBusVariant(all.value(args[1].toString())))});
    }
    if (member == "GetAll") return reply({all});
    return false;
  }

  if (member == "GetLayout" && args.size() == 3) {
    const int parent = args[0].toInt();
    if (parent != 0 && ActionOf(parent) == nullptr) return invalid("no such item");
    return reply({revision_, Layout(parent, args[2].toStringList())});
  }
  if (member == "GetGroupProperties" && args.size() == 2) {
    return reply({GroupProperties(IntList(args[0]), args[1].toStringList())});
  }
  if (member == "GetProperty" && args.size() == 2) {
    const QVariantMap p = Properties(args[0].toInt());
    if (!p.contains(args[1].toString())) return invalid("no such property");
    return reply({QVariant::fromValue(QDBusVariant(p.value(args[1].toString())))});
  }
  if (member == "Event" && args.size() == 4) {
    // The root is a valid target, but a click on it does nothing, as ActionOf(0) is null. Event
    // types other than "clicked" are just acknowledged.
    const int id = args[0].toInt();
    if (id != 0 && ActionOf(id) == nullptr) return invalid("no such item");
    reply({});
    // After the answer has gone: the item may end the program.
    if (args[1].toString() == "clicked") QTimer::singleShot(0, this, [this, id] { Click(id); });
    return true;
  }
  if (member == "EventGroup" && args.size() == 1) {
    QList<int> unknown;
    QList<int> clicked;
    // Must be const: the const overloads of beginArray and beginStructure read, while the others
    // write.
    const QDBusArgument events = args[0].value<QDBusArgument>();
    events.beginArray();
    while (!events.atEnd()) {
      int id = 0;
      QString type;
      QDBusVariant data;
      uint time = 0;
      events.beginStructure();
      // All four fields are read in order, used or not, to bring the reader to the end of the
      // structure.
      events >> id >> type >> data >> time;
      events.endStructure();
      if (id != 0 && ActionOf(id) == nullptr) {
        unknown << id;
      } else if (type == "clicked") {
        clicked << id;
      }
    }
    events.endArray();
    reply({QVariant::fromValue(unknown)});
    // The ids are captured by copy, since this function has returned by the time they are clicked,
    // in the order received.
    QTimer::singleShot(0, this, [this, clicked] {
      for (int id : clicked) Click(id);
    });
    return true;
  }
  // No refresh is needed before showing: changes to the items have already been signalled.
  if (member == "AboutToShow" && args.size() == 1) return reply({false});
  if (member == "AboutToShowGroup" && args.size() == 1) {
    return reply({QVariant::fromValue(QList<int>()), QVariant::fromValue(QList<int>())});
  }
  return false;
}

QString DBusMenu::introspect(const QString&) const {
  // The xml delimiter is needed because signatures such as "(ia{sv}av)" contain a bracket followed
  // by a quote, which would end a plain raw string. Names and argument counts here must agree with
  // handleMessage.
  return R"xml(<interface name="com.canonical.dbusmenu">
<property name="Version" type="u" access="read"/>
<property name="TextDirection" type="s" access="read"/>
<property name="Status" type="s" access="read"/>
<property name="IconThemePath" type="as" access="read"/>
<method name="GetLayout"><arg type="i" name="parentId" direction="in"/><arg type="i" name="recursionDepth" direction="in"/><arg type="as" name="propertyNames" direction="in"/><arg type="u" name="revision" direction="out"/><arg type="(ia{sv}av)" name="layout" direction="out"/></method>
<method name="GetGroupProperties"><arg type="ai" name="ids" direction="in"/><arg type="as" name="propertyNames" direction="in"/><arg type="a(ia{sv})" name="properties" direction="out"/></method>
<method name="GetProperty"><arg type="i" name="id" direction="in"/><arg type="s" name="name" direction="in"/><arg type="v" name="value" direction="out"/></method>
<method name="Event"><arg type="i" name="id" direction="in"/><arg type="s" name="eventId" direction="in"/><arg type="v" name="data" direction="in"/><arg type="u" name="timestamp" direction="in"/></method>
<method name="EventGroup"><arg type="a(isvu)" name="events" direction="in"/><arg type="ai" name="idErrors" direction="out"/></method>
<method name="AboutToShow"><arg type="i" name="id" direction="in"/><arg type="b" name="needUpdate" direction="out"/></method>
<method name="AboutToShowGroup"><arg type="ai" name="ids" direction="in"/><arg type="ai" name="updatesNeeded" direction="out"/><arg type="ai" name="idErrors" direction="out"/></method>
<signal name="ItemsPropertiesUpdated"><arg type="a(ia{sv})" name="updatedProps"/><arg type="a(ias)" name="removedProps"/></signal>
<signal name="LayoutUpdated"><arg type="u" name="revision"/><arg type="i" name="parent"/></signal>
<signal name="ItemActivationRequested"><arg type="i" name="id"/><arg type="u" name="timestamp"/></signal>
</interface>
)xml";
}

}  // namespace pirkamero::linux_edition
