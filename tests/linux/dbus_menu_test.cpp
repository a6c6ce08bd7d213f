// The tray menu as panels read it over D-Bus: labels with GTK's access-key
// marks, the check state that follows the action, clicks that trigger it.
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "dbus_menu.h"

using namespace pirkamero::linux_edition;

class DBusMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void labelsCarryTheAccessKeyTheWayPanelsReadIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("access key") << "&Kilép"
                                << "_Kilép";
    QTest::newRow("none") << "Ablakban"
                          << "Ablakban";
    QTest::newRow("a literal ampersand") << "A && B"
                                         << "A & B";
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
    QVERIFY(!exported.Properties(2).contains("toggle-type"));
    QVERIFY(exported.Properties(3).isEmpty());  // no such item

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
    QVERIFY(!exported.Click(0));  // the menu itself
    QVERIFY(!exported.Click(2));  // no such item
    exit.setEnabled(false);
    QVERIFY(!exported.Click(1));
    QCOMPARE(triggered.count(), 1);
  }
};

QTEST_MAIN(DBusMenuTest)
#include "dbus_menu_test.moc"
