// The tray menu as panels read it over D-Bus: labels with GTK's access-key
// marks, the check state that follows the action, clicks that trigger it,
// and calls from a peer that are refused without effect.
#include <fcntl.h>

#include <QAction>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include "bus_peer.h"
#include "dbus_menu.h"
#include "unique_fd.h"

using namespace pirkamero::linux;
using pirkamero::test::BusPeer;
using pirkamero::test::IsInvalidArgs;
using pirkamero::test::OpenDescriptors;

namespace {

// Also the default interface of MenuOnBus::Call and the one the calls table is filtered by.
constexpr auto kMenu = "com.canonical.dbusmenu";
constexpr auto kProps = "org.freedesktop.DBus.Properties";

// One event of an EventGroup call, (isvu).
struct MenuEventArg {
  int id = 0;
  QString type;
  // The default holds a value because Qt can't marshal an empty variant. So a test may write {9,
  // "clicked"} and leave out the last two fields.
  QDBusVariant data{0};
  uint time = 0;
};
using MenuEventArgs = QList<MenuEventArg>;

// The order and C++ types written here make the wire signature: int gives i, QString s,
// QDBusVariant v and uint u, inside one structure. Reordering the fields would turn every
// EventGroup call into one of the wrong signature.
QDBusArgument& operator<<(QDBusArgument& out, const MenuEventArg& e) {
  out.beginStructure();
  out << e.id << e.type << e.data << e.time;
  out.endStructure();
  return out;
}

// Registration with Qt D-Bus needs both operators, so this one must read the fields in the order
// the other writes them.
const QDBusArgument& operator>>(const QDBusArgument& in, MenuEventArg& e) {
  in.beginStructure();
  in >> e.id >> e.type >> e.data >> e.time;
  in.endStructure();
  return in;
}

}  // namespace

// The macro specialises a Qt template and has to stand at global scope, which is why the unnamed
// namespace closes before it and opens again after. The list type needs no declaration of its own,
// as Qt derives it from the element's.
Q_DECLARE_METATYPE(MenuEventArg)

namespace {

// Keeps the list's own type inside the variant, so that it is sent as a(isvu). A QVariantList
// would go out as av instead. Works on a bus only after initTestCase has registered the types.
QVariant Events(const MenuEventArgs& events) {
  return QVariant::fromValue(events);
}

// COUNT copies of one id, not a range: Ids(1, 3) is the single id 3, and Ids(3, 3) is id 3 three
// times.
QVariant Ids(qsizetype count, int id = 1) {
  return QVariant::fromValue(QList<int>(count, id));
}

// The menu of the program's three items on a peer-to-peer bus.
struct MenuOnBus {
  // The order of the members matters. The menu takes pointers to the actions and the peer a
  // pointer to the menu, so each must be built after what it points to. Destruction runs
  // backwards, taking the peer down while the menu and its actions still exist.
  QAction logging{"&Naplózás"};
  QAction show{"&Ablakban"};
  QAction exit{"&Kilép"};
  // Ids follow the place in this list: 1 is logging, 2 show and 3 exit, with 0 for the menu
  // itself. The nameless connection is not connected to any bus, so calls come in only through the
  // peer below.
  DBusMenu menu{{&logging, &show, &exit}, QDBusConnection(QString())};
  BusPeer peer{{{DBusMenu::kPath, &menu}}};
  QSignalSpy loggingClicked{&logging, &QAction::triggered};
  QSignalSpy showClicked{&show, &QAction::triggered};
  QSignalSpy exitClicked{&exit, &QAction::triggered};

  MenuOnBus() { logging.setCheckable(true); }

  // A refusal or a timeout comes back as an error message, not as a failure here, so callers must
  // look at the answer's type or error name.
  QDBusMessage Call(const QString& member, const QVariantList& args,
                    const QString& interface = kMenu) {
    return peer.Call(DBusMenu::kPath, interface, member, args);
  }
  // What a click would have run has run by now.
  int Clicks() {
    QTest::qWait(20);
    // The spies are never cleared, so this is the total since the fixture was built, not since the
    // last look.
    return int(loggingClicked.count() + showClicked.count() + exitClicked.count());
  }
};

}  // namespace

// Some tests ask a DBusMenu directly through Properties and Click; the others send real calls
// through a MenuOnBus. A slot ending in _data supplies rows to the slot of the same name, which
// runs once for each row with fresh objects, so no row sees another's clicks.
class DBusMenuTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the tests. Qt refuses to marshal a type it has not been told of, so without
  // this the event lists and descriptor lists could not be sent.
  void initTestCase() {
    qDBusRegisterMetaType<MenuEventArg>();
    qDBusRegisterMetaType<MenuEventArgs>();
    qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();
  }

  void labelsCarryTheAccessKeyTheWayPanelsReadIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("access key") << "&Kilép"
                                << "_Kilép";
    QTest::newRow("none") << "Ablakban"
                          << "Ablakban";
    QTest::newRow("a literal ampersand") << "A && B"
                                         << "A & B";
    // A single underscore would mark the letter after it, making l the access key, so a literal
    // one has to be doubled.
    QTest::newRow("a literal underscore") << "mem_log"
                                          << "mem__log";
    QTest::newRow("key in the middle") << "Nap&lózás"
                                       << "Nap_lózás";
  }

  void labelsCarryTheAccessKeyTheWayPanelsReadIt() {
    QFETCH(QString, text);
    QFETCH(QString, label);
    QAction item(text);
    DBusMenu exported({&item}, QDBusConnection(QString()));
    QCOMPARE(exported.Properties(1).value("label").toString(), label);
  }

  void itemsFollowTheirActions() {
    QAction logging("&Naplózás");
    logging.setCheckable(true);
    QAction show("&Ablakban");
    DBusMenu exported({&logging, &show}, QDBusConnection(QString()));

    QCOMPARE(exported.Properties(0).value("children-display").toString(), QString("submenu"));
    QCOMPARE(exported.Properties(1).value("toggle-type").toString(), QString("checkmark"));
    QCOMPARE(exported.Properties(1).value("toggle-state").toInt(), 0);
    // A plain item must lack the property altogether, not just have it empty.
    QVERIFY(!exported.Properties(2).contains("toggle-type"));
    QVERIFY(exported.Properties(3).isEmpty());  // no such item

    // The same exported object is asked again after the action changes, which shows that it does
    // not keep the state it was built with.
    logging.setChecked(true);
    QCOMPARE(exported.Properties(1).value("toggle-state").toInt(), 1);
    show.setEnabled(false);
    QCOMPARE(exported.Properties(2).value("enabled").toBool(), false);
  }

  void aClickTriggersTheActionOnce() {
    QAction exit("&Kilép");
    DBusMenu exported({&exit}, QDBusConnection(QString()));
    QSignalSpy triggered(&exit, &QAction::triggered);
    QVERIFY(exported.Click(1));
    QCOMPARE(triggered.count(), 1);
    // Ids 0 and 2 lie on either side of the only valid one. Neither they nor the disabled item
    // below may move the count from 1.
    QVERIFY(!exported.Click(0));  // the menu itself
    QVERIFY(!exported.Click(2));  // no such item
    exit.setEnabled(false);
    QVERIFY(!exported.Click(1));
    QCOMPARE(triggered.count(), 1);
  }

  // Both sides become a map from method name to the joined types of its arguments, such as Event
  // to "isvu", so a method added or changed in only one of them fails here.
  void theCallsTableAgreesWithTheIntrospection() {
    QAction item("&Kilép");
    const DBusMenu exported({&item}, QDBusConnection(QString()));
    const QMap<QString, QString> introspected =
        pirkamero::test::InSignatures(exported.introspect(DBusMenu::kPath));
    // InSignatures gives an empty map for malformed XML, which would equal an empty table and let
    // the comparison pass.
    QVERIFY(!introspected.isEmpty());
    QCOMPARE(pirkamero::test::ListedSignatures(DBusMenu::Methods(), kMenu), introspected);
  }

  void eachCallWithItsSignatureIsAnswered() {
    MenuOnBus bus;
    QVERIFY(bus.peer.Connected());
    // Parent 0 with depth -1 asks for the whole tree.
    QDBusMessage answer = bus.Call("GetLayout", {0, -1, QStringList{"label"}});
    QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(answer.signature(), QString("u(ia{sv}av)"));
    answer = bus.Call("GetGroupProperties", {Ids(1, 3), QStringList{"label"}});
    QCOMPARE(answer.signature(), QString("a(ia{sv})"));
    answer = bus.Call("GetProperty", {3, QString("label")});
    QCOMPARE(answer.arguments().value(0).value<QDBusVariant>().variant().toString(),
             QString("_Kilép"));
    answer = bus.Call("AboutToShow", {0});
    QCOMPARE(answer.arguments(), QVariantList{false});
    answer = bus.Call("AboutToShowGroup", {Ids(2)});
    QCOMPARE(answer.signature(), QString("aiai"));
    answer = bus.Call("EventGroup", {Events({{9, "clicked"}})});
    QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
    // An array of ints arrives still marshalled, so it needs qdbus_cast. The unknown id is
    // reported in a normal reply, not as an error.
    QCOMPARE(qdbus_cast<QList<int>>(answer.arguments().value(0)), QList<int>{9});  // unknown
    answer = bus.Call("Get", {QString(kMenu), QString("Version")}, kProps);
    QCOMPARE(answer.arguments().value(0).value<QDBusVariant>().variant().toUInt(), 3u);
    answer = bus.Call("GetAll", {QString(kMenu)}, kProps);
    QCOMPARE(answer.signature(), QString("a{sv}"));
    answer = bus.Call("Introspect", {}, "org.freedesktop.DBus.Introspectable");
    QVERIFY(answer.arguments().value(0).toString().contains("\"AboutToShowGroup\""));
    // Nothing so far may have clicked, not even the event for unknown id 9. The counts below start
    // from this zero.
    QCOMPARE(bus.Clicks(), 0);

    // The literals' types decide the signature: 2 is sent as i and 0u as u. A plain 0 for the time
    // would be sent as i and refused.
    QCOMPARE(
        bus.Call("Event", {2, QString("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u}).type(),
        QDBusMessage::ReplyMessage);
    QCOMPARE(bus.Clicks(), 1);
    QCOMPARE(bus.showClicked.count(), 1);
    bus.Call("EventGroup", {Events({{1, "clicked"}, {2, "hovered"}})});
    // One click from before plus one from the group: its hovered event for item 2 adds nothing.
    QCOMPARE(bus.Clicks(), 2);
    QCOMPARE(bus.loggingClicked.count(), 1);
  }

  // Only a click runs an item: what a panel sends when a menu opens or an
  // item is hovered does nothing.
  void onlyAClickRunsAnItem_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("args");
    const QVariant none = QVariant::fromValue(QDBusVariant(0));
    QTest::newRow("hovered") << "Event" << QVariantList{3, QString("hovered"), none, 0u};
    QTest::newRow("opened") << "Event" << QVariantList{0, QString("opened"), none, 0u};
    QTest::newRow("closed") << "Event" << QVariantList{0, QString("closed"), none, 0u};
    // The event's name is matched with regard to case.
    QTest::newRow("Clicked, not clicked")
        << "Event" << QVariantList{3, QString("Clicked"), none, 0u};
    QTest::newRow("group: hovered, opened")
        << "EventGroup" << QVariantList{Events({{3, "hovered"}, {0, "opened"}})};
    QTest::newRow("AboutToShow") << "AboutToShow" << QVariantList{3};
    QTest::newRow("AboutToShowGroup") << "AboutToShowGroup" << QVariantList{Ids(3, 3)};
  }

  void onlyAClickRunsAnItem() {
    QFETCH(QString, member);
    QFETCH(QVariantList, args);
    MenuOnBus bus;
    // The call must be accepted, or a refusal could be the reason that nothing was clicked.
    QCOMPARE(bus.Call(member, args).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(bus.Clicks(), 0);
  }

  // Each refused with InvalidArgs before anything is read, and nothing
  // clicked: a wrong signature, a descriptor, or more than the caps.
  void wrongCallsAreRefused_data() {
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("args");
    const QVariant none = QVariant::fromValue(QDBusVariant(0));
    const QString clicked("clicked");
    // Exactly at the cap, so that one more character makes the shortest text to be refused.
    const QString longest(kMaxBusTextBytes, 'x');
    const QString tooLong = longest + 'x';
    // Over the cap in bytes though not in characters: were the cap 100, these would be 51
    // characters but 102 bytes. A check that counted characters would let it through.
    const QString tooLongInUtf8(kMaxBusTextBytes / 2 + 1, QChar(0xe9));  // é: two bytes each
    const QStringList tooMany(kMaxBusItems + 1, "label");
    // Each event is a valid click on item 1, so running even one before the refusal would show in
    // the count.
    MenuEventArgs tooManyEvents(kMaxBusItems + 1, MenuEventArg{1, clicked});
    QTest::newRow("EventGroup of ids") << kMenu << "EventGroup" << QVariantList{Ids(1)};
    QTest::newRow("EventGroup of a string") << kMenu << "EventGroup" << QVariantList{clicked};
    QTest::newRow("EventGroup, nothing") << kMenu << "EventGroup" << QVariantList{};
    QTest::newRow("Event without data") << kMenu << "Event" << QVariantList{1, clicked};
    QTest::newRow("Event, one more") << kMenu << "Event" << QVariantList{1, clicked, none, 0u, 0u};
    QTest::newRow("Event, id a string")
        << kMenu << "Event" << QVariantList{QString("1"), clicked, none, 0u};
    QTest::newRow("Event, an int for the data")
        << kMenu << "Event" << QVariantList{1, clicked, 0, 0u};
    QTest::newRow("Event, id unsigned") << kMenu << "Event" << QVariantList{1u, clicked, none, 0u};
    // D-Bus lets a call leave out its interface, and the signature must be checked then too.
    QTest::newRow("Event, no interface, wrong") << QString() << "Event" << QVariantList{1, clicked};
    QTest::newRow("GetLayout, two ints") << kMenu << "GetLayout" << QVariantList{0, -1};
    QTest::newRow("GetLayout, names as ids") << kMenu << "GetLayout" << QVariantList{0, -1, Ids(1)};
    QTest::newRow("GetGroupProperties swapped")
        << kMenu << "GetGroupProperties" << QVariantList{QStringList(), Ids(1)};
    QTest::newRow("GetProperty, two strings")
        << kMenu << "GetProperty" << QVariantList{QString("1"), QString("label")};
    QTest::newRow("AboutToShow, a string") << kMenu << "AboutToShow" << QVariantList{clicked};
    QTest::newRow("AboutToShowGroup, an int") << kMenu << "AboutToShowGroup" << QVariantList{1};
    QTest::newRow("Get, one string") << kProps << "Get" << QVariantList{QString(kMenu)};
    QTest::newRow("GetAll, nothing") << kProps << "GetAll" << QVariantList{};
    QTest::newRow("Set, no value")
        << kProps << "Set" << QVariantList{QString(kMenu), QString("Status")};
    QTest::newRow("Introspect, a string") << "org.freedesktop.DBus.Introspectable"
                                          << "Introspect" << QVariantList{clicked};

    QTest::newRow("too many ids") << kMenu << "GetGroupProperties"
                                  << QVariantList{Ids(kMaxBusItems + 1), QStringList()};
    QTest::newRow("too many names")
        << kMenu << "GetGroupProperties" << QVariantList{Ids(1), tooMany};
    QTest::newRow("too many names for the layout")
        << kMenu << "GetLayout" << QVariantList{0, -1, tooMany};
    QTest::newRow("a name too long")
        << kMenu << "GetGroupProperties" << QVariantList{Ids(1), QStringList{tooLong}};
    QTest::newRow("a name too long in UTF-8")
        << kMenu << "GetGroupProperties" << QVariantList{Ids(1), QStringList{tooLongInUtf8}};
    QTest::newRow("an event's id too long")
        << kMenu << "Event" << QVariantList{1, clicked + longest, none, 0u};
    QTest::newRow("too many events")
        << kMenu << "EventGroup" << QVariantList{Events(tooManyEvents)};
    // The first event is a good click and only the second is too long. As no click may be counted,
    // the whole group has to be checked before any of it runs.
    QTest::newRow("a grouped event's id too long")
        << kMenu << "EventGroup"
        << QVariantList{Events({{1, clicked}, {2, tooLong}, {3, clicked}})};
    QTest::newRow("too many ids to show")
        << kMenu << "AboutToShowGroup" << QVariantList{Ids(kMaxBusItems + 1)};
    QTest::newRow("a property's interface too long")
        << kProps << "Get" << QVariantList{tooLong, QString("Version")};
  }

  void wrongCallsAreRefused() {
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QVariantList, args);
    MenuOnBus bus;
    const QDBusMessage answer = bus.Call(member, args, interface);
    QVERIFY2(IsInvalidArgs(answer), qPrintable(answer.errorName() + ": " + answer.errorMessage()));
    QCOMPARE(bus.Clicks(), 0);
    // And the menu answers as before.
    QCOMPARE(bus.Call("GetLayout", {0, -1, QStringList()}).type(), QDBusMessage::ReplyMessage);
  }

  // The other side of the refusals: exactly the cap passes, so a limit that is off by one fails
  // either here or there.
  void theCapsThemselvesAreAccepted() {
    MenuOnBus bus;
    const QString longest(kMaxBusTextBytes, 'x');
    QCOMPARE(bus.Call("GetGroupProperties", {Ids(kMaxBusItems), QStringList(kMaxBusItems, longest)})
                 .type(),
             QDBusMessage::ReplyMessage);
    // Item 3 exists, but the event's name is a run of x, so the group is accepted and still clicks
    // nothing.
    QCOMPARE(bus.Call("EventGroup", {Events(MenuEventArgs(kMaxBusItems, MenuEventArg{3, longest}))})
                 .type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(bus.Call("AboutToShowGroup", {Ids(kMaxBusItems)}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(bus.Clicks(), 0);
  }

  // A descriptor in place of a number is refused, and the copies that came
  // with the call are closed with it: the process holds no more than before.
  void descriptorsAreRefusedAndClosed_data() {
    // The shape lists the arguments to build, separated by spaces and written as D-Bus types. Only
    // the five types handled in the test's loop add an argument.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("shape");
    QTest::newRow("ids as descriptors") << "GetGroupProperties"
                                        << "ah as";
    QTest::newRow("ids to show as descriptors") << "AboutToShowGroup"
                                                << "ah";
    QTest::newRow("an id as a descriptor") << "AboutToShow"
                                           << "h";
    QTest::newRow("an event's time as a descriptor") << "Event"
                                                     << "i s v h";
  }

  void descriptorsAreRefusedAndClosed() {
    QFETCH(QString, member);
    QFETCH(QString, shape);
    qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();
    MenuOnBus bus;
    // Without this ability the calls could not carry descriptors, and the counts below would prove
    // nothing.
    QVERIFY(bus.peer.PassesDescriptors());
    const UniqueFd null(open("/dev/null", O_RDONLY | O_CLOEXEC));
    QVERIFY(null.get() >= 0);
    const QDBusUnixFileDescriptor fd(null.get());
    QVariantList args;
    for (const QString& part : shape.split(' ')) {
      // Sixteen per call make a leak plain: if those received stayed open, twenty calls would
      // leave 320.
      if (part == "ah") args << QVariant::fromValue(QList<QDBusUnixFileDescriptor>(16, fd));
      if (part == "h") args << QVariant::fromValue(fd);
      if (part == "as") args << QStringList();
      if (part == "i") args << 1;
      if (part == "s") args << QString("clicked");
      if (part == "v") args << QVariant::fromValue(QDBusVariant(0));
    }
    bus.Call("GetLayout", {0, -1, QStringList()});  // whatever the first call opens
    // Taken once the test's own descriptors and arguments exist, so they weigh the same in both
    // counts.
    const int before = OpenDescriptors();
    int refused = 0;
    for (int i = 0; i < 20; ++i) refused += IsInvalidArgs(bus.Call(member, args));
    QCOMPARE(OpenDescriptors(), before);
    // Checked apart from the count, since a call that was never delivered would leave no
    // descriptors behind either.
    QCOMPARE(refused, 20);
    QCOMPARE(bus.Clicks(), 0);
  }
};

// Supplies main with the application object, whose event loop the waiting calls need. The moc file
// is included because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(DBusMenuTest)
#include "dbus_menu_test.moc"
