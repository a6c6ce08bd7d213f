/*
 * Shows a flat list of QActions to a panel as a menu on the bus. Id 0 is the root, and an item's
 * id is its position in items_ plus one, so the order must not change while a panel holds ids.
 * Calls enter at handleMessage, which has DispatchBusCall check them and hand the menu's own to
 * Answer; the replies are built from the actions' present state. The other way, a changed action
 * raises the revision and is announced by two signals. Clicks run from the event loop, after the
 * reply has been sent.
 */
#include "dbus_menu.h"

#include <QAction>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>

#include "dbus_calls.h"
#include "dbus_types.h"

namespace pirkamero::linux {
namespace {

constexpr auto kInterface = "com.canonical.dbusmenu";

// What each call takes, as the introspection after it lists it.
constexpr BusMethod kMethods[] = {
    {kInterface, "GetLayout", "iias"},      {kInterface, "GetGroupProperties", "aias"},
    {kInterface, "GetProperty", "is"},      {kInterface, "Event", "isvu"},
    {kInterface, "EventGroup", "a(isvu)"},  {kInterface, "AboutToShow", "i"},
    {kInterface, "AboutToShowGroup", "ai"},
};

// Must agree with kMethods: a peer learns here what to send, and a call whose signature differs
// from its entry is refused.
constexpr auto kIntrospection = R"xml(<interface name="com.canonical.dbusmenu">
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

// "&Kilép" → "_Kilép": the access key marks move from Qt's form to GTK's.
QString MenuLabel(const QString& text) {
  // "a_b && c" becomes "a__b & c": an underscore is doubled so that it does not mark an access
  // key, and a doubled ampersand becomes a plain one.
  QString label;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // An ampersand at the very end has no letter to mark and is copied as it is.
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

// An empty list of names asks for all properties. A name the item does not have is left out
// without an error.
QVariantMap Only(const QVariantMap& all, const QStringList& names) {
  if (names.isEmpty()) return all;
  QVariantMap some;
  for (const QString& name : names) {
    if (all.contains(name)) some.insert(name, all.value(name));
  }
  return some;
}

struct MenuEvent {
  int id = 0;
  bool clicked = false;
};

// An "a(isvu)" argument, each event's id and whether it is a click; the
// data and the time are not read. Nothing past the caps.
std::optional<QList<MenuEvent>> ReadEvents(const QVariant& argument) {
  return ReadBusArray<MenuEvent>(argument, QLatin1StringView("a(isvu)"),
                                 [](const QDBusArgument& in, MenuEvent& event) {
                                   QString type;
                                   in.beginStructure();
                                   in >> event.id >> type;
                                   in.endStructure();
                                   // AcceptableCall sees the array only as a whole, so the text's
                                   // cap is applied here. The structure is already closed by now,
                                   // which lets ReadBusArray close the array after a refusal.
                                   if (!TextWithinCap(type)) return false;
                                   event.clicked = type == "clicked";
                                   return true;
                                 });
}

}  // namespace

// Only bare pointers are kept, so the actions must live as long as calls can reach this object.
DBusMenu::DBusMenu(QList<QAction*> items, QDBusConnection bus, QObject* parent)
    : QDBusVirtualObject(parent), items_(std::move(items)), bus_(std::move(bus)) {
  RegisterDBusTypes();
  for (QAction* action : items_) {
    connect(action, &QAction::changed, this, [this, action] { ActionChanged(action); });
  }
}

// With three items, ids 1 to 3 give items_[0] to items_[2]; 0, 4 and negative ids give null. Ids
// come from the peer, so the other methods look actions up through here.
QAction* DBusMenu::ActionOf(int id) const {
  if (id < 1 || id > items_.size()) return nullptr;
  return items_[id - 1];
}

QVariantMap DBusMenu::Properties(int id) const {
  QVariantMap p;
  if (id == 0) {
    p.insert("children-display", "submenu");
    return p;
  }
  const QAction* action = ActionOf(id);
  // An unknown id yields an empty map, which is how GetProperty comes to refuse it.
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
  // Checked when the click runs, not when it arrives: the item may have been disabled in between,
  // or the panel may show an old state. The root's id ends here too, having no action.
  if (action == nullptr || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

// (ia{sv}av): the item, then its children each in a variant.
QVariant DBusMenu::Layout(int parentId, const QStringList& names) const {
  QDBusArgument layout;
  layout.beginStructure();
  layout << parentId << Only(Properties(parentId), names);
  layout.beginArray(QMetaType::fromType<QDBusVariant>());
  // Only the root has children. For an item the array stays empty but is still written, since the
  // signature requires it.
  if (parentId == 0) {
    for (int id = 1; id <= items_.size(); ++id) {
      // Each child has the same shape as the whole layout, and is built apart because it must
      // travel inside a variant.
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
    // Unknown ids are skipped, not refused: of 0, 2 and 9 in a menu of three items, the reply
    // covers 0 and 2.
    if (id == 0 || ActionOf(id) != nullptr) list.append({id, Only(Properties(id), names)});
  }
  return QVariant::fromValue(list);
}

void DBusMenu::ActionChanged(QAction* action) {
  // An action not in the list gives -1 + 1 = 0, which is the root's id, so it is dropped on the
  // next line.
  const int id = static_cast<int>(items_.indexOf(action)) + 1;
  if (id < 1) return;
  // Raised before the signals go out, so that LayoutUpdated and any later GetLayout carry the new
  // number.
  ++revision_;
  QDBusMessage updated = QDBusMessage::createSignal(kPath, kInterface, "ItemsPropertiesUpdated");
  // Sends all of the item's properties rather than the difference; the second list, of removed
  // ones, stays empty.
  updated << QVariant::fromValue(MenuItemPropertiesList{{id, Properties(id)}})
          << QVariant::fromValue(MenuItemKeysList{});
  bus_.send(updated);
  QDBusMessage layout = QDBusMessage::createSignal(kPath, kInterface, "LayoutUpdated");
  // The 0 names the root as the parent whose layout changed, which covers the whole menu.
  layout << revision_ << 0;
  bus_.send(layout);
}

bool DBusMenu::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  // Introspection is Qt's, from introspect() below.
  return DispatchBusCall(
      kMethods, message, connection,
      [] {
        // Version is unsigned (3u) because the introspection declares it as "u".
        return QVariantMap{{"Version", 3u},
                           {"TextDirection", "ltr"},
                           {"Status", "normal"},
                           {"IconThemePath", QStringList()}};
      },
      [this](const BusCall& call) { return Answer(call); });
}

// May index args freely, since DispatchBusCall has already matched the signature. What it needs
// after the reply is copied into the timers' lambdas, as the call is gone by then.
bool DBusMenu::Answer(const BusCall& call) {
  const QString member = call.Member();
  const QVariantList args = call.Args();

  if (member == "GetLayout") {
    const int parent = args[0].toInt();
    // Without this test Layout would answer an unknown id with an item that has no properties.
    if (parent != 0 && ActionOf(parent) == nullptr) return call.Refuse("no such item");
    return call.Reply({revision_, Layout(parent, args[2].toStringList())});
  }
  if (member == "GetGroupProperties") {
    const std::optional<QList<int>> ids = ReadIds(args[0]);
    if (!ids) return call.Refuse("too many ids");
    return call.Reply({GroupProperties(*ids, args[1].toStringList())});
  }
  if (member == "GetProperty") {
    const QVariantMap p = Properties(args[0].toInt());
    if (!p.contains(args[1].toString())) return call.Refuse("no such property");
    return call.Reply({QVariant::fromValue(QDBusVariant(p.value(args[1].toString())))});
  }
  if (member == "Event") {
    const int id = args[0].toInt();
    // The root may receive events as well; a click on it does nothing later.
    if (id != 0 && ActionOf(id) == nullptr) return call.Refuse("no such item");
    call.Reply({});
    // After the answer has gone: the item may end the program.
    if (args[1].toString() == "clicked") QTimer::singleShot(0, this, [this, id] { Click(id); });
    return true;
  }
  if (member == "EventGroup") {
    const std::optional<QList<MenuEvent>> events = ReadEvents(args[0]);
    // One overlong event type or one event too many refuses the whole group, and nothing in it is
    // clicked.
    if (!events) return call.Refuse("too many events, or an event's id too long");
    QList<int> unknown;
    QList<int> clicked;
    // With three items, clicks on 2 and 9 and another event on 1 give unknown = {9} and clicked =
    // {2}: a bad id is reported and does not stop the rest.
    for (const MenuEvent& event : *events) {
      if (event.id != 0 && ActionOf(event.id) == nullptr) {
        unknown << event.id;
      } else if (event.clicked) {
        clicked << event.id;
      }
    }
    call.Reply({QVariant::fromValue(unknown)});
    // One timer runs the clicks in the order they came, after the reply as for a single event.
    // With this object as context, they are dropped if it is destroyed first.
    QTimer::singleShot(0, this, [this, clicked] {
      for (int id : clicked) Click(id);
    });
    return true;
  }
  // No update is needed before showing, because ActionChanged announces changes as they happen.
  if (member == "AboutToShow") return call.Reply({false});
  if (member == "AboutToShowGroup") {
    // The ids are read only to hold the caller to the cap; both lists in the answer are empty.
    if (!ReadIds(args[0])) return call.Refuse("too many ids");
    return call.Reply({QVariant::fromValue(QList<int>()), QVariant::fromValue(QList<int>())});
  }
  // Each entry in kMethods has its branch above. One added there without a branch here would end
  // up as not handled.
  return false;
}

std::span<const BusMethod> DBusMenu::Methods() {
  return kMethods;
}

QString DBusMenu::introspect(const QString&) const {
  return kIntrospection;
}

}  // namespace pirkamero::linux
