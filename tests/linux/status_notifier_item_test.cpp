// The tray icon's StatusNotifierItem as a panel calls it: the host's clicks,
// the properties, the activation token kept until the next click, and calls
// from a peer that are refused without effect.
#include <fcntl.h>

#include <QAction>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include "bus_peer.h"
#include "status_notifier_item.h"
#include "unique_fd.h"

using namespace pirkamero::linux;
using pirkamero::test::BusPeer;
using pirkamero::test::IsInvalidArgs;
using pirkamero::test::OpenDescriptors;

namespace {

// Calls the tray item over a peer-to-peer bus and checks two things for each call: the answer that
// comes back and the signals the item gives. ItemOnBus ties these together, with a peer that sends
// the calls to the item's path and spies that record Activated and ContextMenuAt. A refused call
// must return an invalid-arguments error and leave both spies as they were. Tests that make calls
// build their own ItemOnBus, so counts and a stored token never carry over from one row to the
// next.
constexpr auto kItem = "org.kde.StatusNotifierItem";
constexpr auto kProps = "org.freedesktop.DBus.Properties";

// The item on a peer-to-peer bus, not registered with any watcher.
struct ItemOnBus {
  // The order of the members matters: the item is given a pointer to this action, and the peer and
  // the spies refer to the item. Destruction runs in reverse, so nothing outlives what it points
  // to.
  QAction exit{"&Kilép"};
  StatusNotifierItem item{{&exit}, QDBusConnection(QString())};
  BusPeer peer{{{StatusNotifierItem::kPath, &item}}};
  QSignalSpy activated{&item, &StatusNotifierItem::Activated};
  QSignalSpy menuWanted{&item, &StatusNotifierItem::ContextMenuAt};

  // The interface comes last so that it can default to the item's own; property and introspection
  // calls name theirs.
  QDBusMessage Call(const QString& member, const QVariantList& args,
                    const QString& interface = kItem) {
    return peer.Call(StatusNotifierItem::kPath, interface, member, args);
  }
  // The signals the calls so far gave.
  int Signals() const { return int(activated.count() + menuWanted.count()); }
};

}  // namespace

class StatusNotifierItemTest : public QObject {
  Q_OBJECT

 private slots:
  // Without this registration QtDBus can't marshal a list of descriptors, and the "ah" arguments
  // further down couldn't be sent.
  void initTestCase() { qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>(); }

  // Compares the hand-kept list of methods with the input signatures in the item's introspection
  // XML, so a method added or changed in one place alone fails here.
  void theCallsTableAgreesWithTheIntrospection() {
    QAction exit("&Kilép");
    const StatusNotifierItem item({&exit}, QDBusConnection(QString()));
    const QMap<QString, QString> introspected =
        pirkamero::test::InSignatures(item.introspect(StatusNotifierItem::kPath));
    // Two empty maps would compare equal, so an introspection that gave nothing has to be caught
    // first.
    QVERIFY(!introspected.isEmpty());
    QCOMPARE(pirkamero::test::ListedSignatures(StatusNotifierItem::Methods(), kItem), introspected);
  }

  void eachCallWithItsSignatureIsAnswered() {
    ItemOnBus bus;
    QVERIFY(bus.peer.Connected());
    QCOMPARE(bus.Call("Activate", {10, 20}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(bus.activated.count(), 1);
    QCOMPARE(bus.Call("ContextMenu", {30, 40}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(bus.menuWanted.count(), 1);
    // The two integers of the call arrive as one point in the signal's first argument.
    QCOMPARE(bus.menuWanted.at(0).at(0).toPoint(), QPoint(30, 40));
    // The middle button and the wheel do nothing.
    QCOMPARE(bus.Call("SecondaryActivate", {1, 2}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(bus.Call("Scroll", {120, QString("vertical")}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(bus.Call("ProvideXdgActivationToken", {QString("a_token-1:2")}).type(),
             QDBusMessage::ReplyMessage);
    // Still one Activate and one ContextMenu: the middle button, the wheel and the token were
    // answered but gave no signal.
    QCOMPARE(bus.Signals(), 2);

    QDBusMessage answer = bus.Call("Get", {QString(kItem), QString("Id")}, kProps);
    // Get returns its value inside a D-Bus variant, so it is unwrapped once before it can be read
    // as text.
    QCOMPARE(answer.arguments().value(0).value<QDBusVariant>().variant().toString(),
             QString("hu.pirkamero.Pirkamero"));
    answer = bus.Call("Get", {QString(kItem), QString("Nothing")}, kProps);
    QVERIFY(IsInvalidArgs(answer));
    answer = bus.Call("GetAll", {QString(kItem)}, kProps);
    QCOMPARE(answer.signature(), QString("a{sv}"));
    // The call itself is well formed, so the answer is that the property is read-only, not that
    // the arguments are invalid.
    answer = bus.Call("Set", {QString(kItem), QString("Id"), QVariant::fromValue(QDBusVariant(1))},
                      kProps);
    QCOMPARE(answer.errorName(), QString("org.freedesktop.DBus.Error.PropertyReadOnly"));
    answer = bus.Call("Introspect", {}, "org.freedesktop.DBus.Introspectable");
    // The quotes belong to the XML attribute, so only the whole method name matches.
    QVERIFY(answer.arguments().value(0).toString().contains("\"ProvideXdgActivationToken\""));
    // A call the item has not: Qt's own answer.
    answer = bus.Call("Quit", {});
    QCOMPARE(answer.type(), QDBusMessage::ErrorMessage);
    // Tells Qt's error for an unknown method from the refusal the item gives for wrong arguments.
    QVERIFY(!IsInvalidArgs(answer));
    QCOMPARE(bus.Signals(), 2);
  }

  void wrongCallsAreRefused_data() {
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("args");
    // One character over the limit; x takes a single byte in UTF-8, so characters and bytes count
    // the same.
    const QString tooLong(kMaxBusTextBytes + 1, 'x');
    QTest::newRow("Activate, nothing") << kItem << "Activate" << QVariantList{};
    QTest::newRow("Activate, one more") << kItem << "Activate" << QVariantList{1, 2, 3};
    // The u suffix makes the signature "uu" where "ii" is wanted. The values would fit, but the
    // type has to match as well.
    QTest::newRow("Activate, unsigned") << kItem << "Activate" << QVariantList{1u, 2u};
    QTest::newRow("Activate, strings")
        << kItem << "Activate" << QVariantList{QString("1"), QString("2")};
    // D-Bus lets a caller leave out the interface, so such a call must meet the same check as one
    // that names it.
    QTest::newRow("Activate, no interface, nothing") << QString() << "Activate" << QVariantList{};
    QTest::newRow("ContextMenu, one int") << kItem << "ContextMenu" << QVariantList{1};
    QTest::newRow("ContextMenu, 64 bits")
        << kItem << "ContextMenu" << QVariantList{qint64(1), qint64(2)};
    QTest::newRow("SecondaryActivate, a string")
        << kItem << "SecondaryActivate" << QVariantList{QString("x")};
    QTest::newRow("Scroll, two ints") << kItem << "Scroll" << QVariantList{1, 2};
    // The signature is the right one here, an int and a string, so only the length can be the
    // cause of the refusal. The long name for Get below works the same way.
    QTest::newRow("Scroll, orientation too long") << kItem << "Scroll" << QVariantList{1, tooLong};
    QTest::newRow("token, an int") << kItem << "ProvideXdgActivationToken" << QVariantList{1};
    QTest::newRow("token, a list")
        << kItem << "ProvideXdgActivationToken" << QVariantList{QStringList{"a"}};
    QTest::newRow("Get, one string") << kProps << "Get" << QVariantList{QString(kItem)};
    QTest::newRow("Get, name too long") << kProps << "Get" << QVariantList{QString(kItem), tooLong};
    QTest::newRow("GetAll, an int") << kProps << "GetAll" << QVariantList{1};
    QTest::newRow("Introspect, an int") << "org.freedesktop.DBus.Introspectable"
                                        << "Introspect" << QVariantList{1};
  }

  void wrongCallsAreRefused() {
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QVariantList, args);
    ItemOnBus bus;
    const QDBusMessage answer = bus.Call(member, args, interface);
    QVERIFY2(IsInvalidArgs(answer), qPrintable(answer.errorName() + ": " + answer.errorMessage()));
    // An error reply alone isn't enough: the refused call mustn't have acted before it was
    // answered.
    QCOMPARE(bus.Signals(), 0);
  }

  // The token goes with the next Activate only, and only the latest: one
  // refused leaves the one before.
  void theActivationTokenGoesWithTheNextActivate_data() {
    QTest::addColumn<QStringList>("tokens");
    // One letter for each token, in the order they are sent.
    QTest::addColumn<QString>("answers");  // r: a reply, e: refused
    QTest::addColumn<QString>("handedOver");
    // Exactly at the limit, which must still be accepted; the row after it adds one character and
    // must be refused.
    const QString longest(kMaxActivationTokenBytes, 'k');
    QTest::newRow("one") << QStringList{"abc_1-2.3:4/5"} << "r"
                         << "abc_1-2.3:4/5";
    QTest::newRow("the latest") << QStringList{"first", "second"} << "rr"
                                << "second";
    QTest::newRow("the longest") << QStringList{longest} << "r" << longest;
    QTest::newRow("too long") << QStringList{"kept", longest + 'k'} << "re"
                              << "kept";
    QTest::newRow("a space") << QStringList{"kept", "a b"} << "re"
                             << "kept";
    QTest::newRow("a new line") << QStringList{"kept", "a\nb"} << "re"
                                << "kept";
    // 0x7f is the delete character, a control that lies above the printable range, so a check for
    // codes below the space alone would let it through.
    QTest::newRow("a control") << QStringList{"kept", QString("a\x7f")} << "re"
                               << "kept";
    QTest::newRow("beyond ASCII") << QStringList{"kept", QString::fromUtf8("tok\u00e9n")} << "re"
                                  << "kept";
    QTest::newRow("empty") << QStringList{"kept", ""} << "re"
                           << "kept";
    // With no token accepted, the click still goes through and hands over an empty one.
    QTest::newRow("only refused ones") << QStringList{"a b", longest + 'k'} << "ee"
                                       << "";
  }

  void theActivationTokenGoesWithTheNextActivate() {
    QFETCH(QStringList, tokens);
    QFETCH(QString, answers);
    QFETCH(QString, handedOver);
    ItemOnBus bus;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
      const QDBusMessage answer = bus.Call("ProvideXdgActivationToken", {tokens[i]});
      QVERIFY2(
          answers[i] == 'r' ? answer.type() == QDBusMessage::ReplyMessage : IsInvalidArgs(answer),
          qPrintable(tokens[i].left(20)));
    }
    QCOMPARE(bus.activated.count(), 0);  // not before the click
    // Two clicks on purpose: the first takes the token with it, the second shows that it was used
    // up.
    bus.Call("Activate", {0, 0});
    bus.Call("Activate", {0, 0});
    QCOMPARE(bus.activated.count(), 2);
    QCOMPARE(bus.activated.at(0).at(0).toByteArray(), handedOver.toLatin1());
    QCOMPARE(bus.activated.at(1).at(0).toByteArray(), QByteArray());  // forgotten
  }

  void descriptorsAreRefusedAndClosed_data() {
    QTest::addColumn<QString>("member");
    // D-Bus type codes parted by spaces, one for each argument: h is a descriptor, ah an array of
    // them.
    QTest::addColumn<QString>("shape");
    QTest::newRow("a token as a descriptor") << "ProvideXdgActivationToken"
                                             << "h";
    QTest::newRow("descriptors for the token") << "ProvideXdgActivationToken"
                                               << "ah";
    QTest::newRow("a click at descriptors") << "Activate"
                                            << "h h";
    QTest::newRow("a menu at descriptors") << "ContextMenu"
                                           << "ah ah";
  }

  void descriptorsAreRefusedAndClosed() {
    QFETCH(QString, member);
    QFETCH(QString, shape);
    ItemOnBus bus;
    // Passing descriptors is agreed when a connection is set up; without it these calls couldn't
    // carry any, and the test would prove nothing.
    QVERIFY(bus.peer.PassesDescriptors());
    const UniqueFd null(open("/dev/null", O_RDONLY | O_CLOEXEC));
    QVERIFY(null.get() >= 0);
    // QDBusUnixFileDescriptor duplicates the number it is given, so null stays the owner of its
    // own descriptor and both are closed separately.
    const QDBusUnixFileDescriptor fd(null.get());
    QVariantList args;
    for (const QString& part : shape.split(' ')) {
      // Eight in each list, so "ah ah" carries 16 descriptors a call and 320 over the 20 calls;
      // even a partial leak shows in the count.
      if (part == "ah") args << QVariant::fromValue(QList<QDBusUnixFileDescriptor>(8, fd));
      if (part == "h") args << QVariant::fromValue(fd);
    }
    bus.Call("GetAll", {QString(kItem)}, kProps);  // whatever the first call opens
    // Counted after the arguments are built, so the descriptors they hold are in the figure both
    // times.
    const int before = OpenDescriptors();
    int refused = 0;
    // Refusals are added up and compared after the loop, so the descriptor count is taken right
    // after the last call.
    for (int i = 0; i < 20; ++i) refused += IsInvalidArgs(bus.Call(member, args));
    QCOMPARE(OpenDescriptors(), before);
    QCOMPARE(refused, 20);
    QCOMPARE(bus.Signals(), 0);
  }
};

QTEST_MAIN(StatusNotifierItemTest)
#include "status_notifier_item_test.moc"
