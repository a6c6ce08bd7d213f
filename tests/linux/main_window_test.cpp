// The main window with its ports faked: what it shows at start, hidden,
// shown again and released, and where it goes without a tray host.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include "about_window.h"
#include "form.h"
#include "gauge.h"
#include "level_icons.h"
#include "linux_fakes.h"
#include "main_view.h"
#include "main_window.h"
#include "tray_icon.h"
#include "window_probes.h"

using namespace pirkamero;
using namespace pirkamero::linux;
using namespace pirkamero::testing;

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CloseBoxes(); }

  void startsHiddenWithTheFirstTickShown() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    // Started and ticking, it has made no widget: no window, no menu.
    QVERIFY(QApplication::allWidgets().isEmpty());
    QVERIFY(controller.findChild<QTimer*>("Timer1")->isActive());
    MainView& form = controller.View();
    QVERIFY(!form.isVisible());
    QCOMPARE(Text(form, "Label2"), QString("Összes fizikai memória: 2097152 kB (2048 MB)"));
    QCOMPARE(Text(form, "Label1"), QString("Felhasználható fizikai memória: 524288 kB (512.0 MB)"));
    QCOMPARE(form.windowTitle(), QString("512.0 MB (25%) szabad"));
    QCOMPARE(controller.Tray().Tip(), QString("512.0 MB (25%) szabad"));
    QCOMPARE(controller.ApplicationTitle(), std::string("25% szabad memória"));
    QCOMPARE(Text(form, "Label4"), QString("Frissítés: 1000 ms"));
    QCOMPARE(controller.findChild<QTimer*>("Timer1")->interval(), 1000);
    QVERIFY(controller.findChild<QTimer*>("Timer1")->isActive());
    QVERIFY(!form.findChild<QCheckBox*>("CheckBox1")->isChecked());
    QVERIFY(!ActionOf(controller, "loggingItem")->isChecked());
    QVERIFY(!form.findChild<QCheckBox*>("CheckBox2")->isChecked());
    QCOMPARE(form.findChild<QSlider*>("TrackBar1")->value(), 5);
    QCOMPARE(form.findChild<QSlider*>("TrackBar2")->value(), 10);
    QVERIFY(fake.log.lines.empty());
    QVERIFY(fake.errors.shown.empty());
  }

  // Shown, worked, hidden (which releases the window), changed while hidden
  // from the tray menu and by the ticks, shown again: the window built
  // anew shows all of it, where the last one was left.
  void showHideShowKeepsWhatTheWindowShows_data() {
    QTest::addColumn<int>("interval");  // TrackBar1's position
    QTest::addColumn<int>("alpha");     // TrackBar2's
    QTest::addColumn<bool>("box1");     // CheckBox1 clicked while shown
    QTest::addColumn<bool>("box2");     // CheckBox2 clicked while shown
    QTest::addColumn<bool>("menu");     // "Naplózás" chosen while hidden
    QTest::addColumn<QString>("focus");
    QTest::addColumn<quint64>("available");  // at the ticks while hidden
    QTest::addColumn<QList<int>>("gauges");
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<QString>("caption");
    QTest::newRow("untouched") << 5 << 10 << false << false << false << "TrackBar1"
                               << quint64(512 * kMB) << QList<int>{25, 25, 25} << kYellow
                               << "512.0 MB (25%) szabad";
    QTest::newRow("logging ticked from the menu while hidden, red")
        << 1 << 3 << false << true << true << "TrackBar2" << quint64(5 * kMB)
        << QList<int>{0, 0, 25} << kRed << " 5.0 MB (0%) szabad";
    QTest::newRow("logging on in the window, off from the menu while hidden")
        << 15 << 0 << true << false << true << "CheckBox2" << quint64(1024 * kMB)
        << QList<int>{50, 25, 50} << kLime << "1024.0 MB (50%) szabad";
    QTest::newRow("logging on in the window stays on")
        << 12 << 7 << true << true << false << "Button1" << quint64(700 * kMB)
        << QList<int>{34, 25, 34} << kYellow << "700.0 MB (34%) szabad";
  }

  void showHideShowKeepsWhatTheWindowShows() {
    QFETCH(int, interval);
    QFETCH(int, alpha);
    QFETCH(bool, box1);
    QFETCH(bool, box2);
    QFETCH(bool, menu);
    QFETCH(QString, focus);
    QFETCH(quint64, available);
    QFETCH(QList<int>, gauges);
    QFETCH(Rgb, colour);
    QFETCH(QString, caption);
    FakePorts fake;
    TForm1 controller(fake.Ports());
    QVERIFY(controller.ExistingView() == nullptr);  // never shown: no window at all

    controller.OnShowClicked();
    QPointer<MainView> first = &controller.View();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTest::qWait(300);  // past the first placement's second look
    first->move(60, 70);
    first->findChild<QSlider*>("TrackBar1")->setValue(interval);
    first->findChild<QSlider*>("TrackBar2")->setValue(alpha);
    for (const auto& [clicked, name] : {std::pair{box1, "CheckBox1"}, {box2, "CheckBox2"}}) {
      auto* box = first->findChild<QCheckBox*>(name);
      if (clicked) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    first->findChild<QWidget*>(focus)->setFocus();
    const QPoint where = first->pos();
    first->close();
    QVERIFY(!controller.WindowVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());  // released, with its widgets
    QVERIFY(controller.ExistingView() == nullptr);

    if (menu) ActionOf(controller, "loggingItem")->trigger();
    fake.counters.Available(available);
    const std::size_t lines = fake.log.lines.size();
    controller.timer1timer();
    const bool logging = box1 != menu;
    QCOMPARE(fake.log.lines.size() > lines, logging);

    controller.IconTray();
    MainView& form = controller.View();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.pos(), where);
    QCOMPARE(form.findChild<QSlider*>("TrackBar1")->value(), interval);
    QCOMPARE(controller.findChild<QTimer*>("Timer1")->interval(), interval * 200);
    QCOMPARE(Text(form, "Label4"), QString("Frissítés: %1 ms").arg(interval * 200));
    QCOMPARE(form.findChild<QSlider*>("TrackBar2")->value(), alpha);
    QVERIFY(qAbs(form.windowOpacity() - (alpha * 25 + 5) / 255.0) < 0.005);
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox1")->isChecked(), logging);
    QCOMPARE(ActionOf(controller, "loggingItem")->isChecked(), logging);
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox2")->isChecked(), box2);
    QCOMPARE(fake.autostart.writes.size(), std::size_t(box2 ? 1 : 0));
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);

    QCOMPARE(GaugeOf(form, "Gauge1")->Progress(), gauges[0]);
    QCOMPARE(GaugeOf(form, "Gauge2")->Progress(), gauges[1]);
    QCOMPARE(GaugeOf(form, "Gauge3")->Progress(), gauges[2]);
    QCOMPARE(GaugeOf(form, "Gauge1")->ForeColor(), colour);
    QCOMPARE(form.findChild<QLabel*>("Label7")->isVisible(), colour == kRed);
    QCOMPARE(Text(form, "Label2"), QString("Összes fizikai memória: 2097152 kB (2048 MB)"));
    QCOMPARE(Text(form, "Label1"), QString("Felhasználható fizikai memória: %1 kB (%2)")
                                       .arg(available / 1024)
                                       .arg(caption.left(caption.indexOf(" (")).rightJustified(6)));
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.windowHandle()->title(), caption);
    QCOMPARE(controller.Tray().Tip(), caption);
    const Level level = colour == kRed    ? Level::Red
                        : colour == kLime ? Level::Green
                                          : Level::Yellow;
    QCOMPARE(form.windowIcon().cacheKey(), LevelIcon(level).cacheKey());
    // Self-sizing labels are fitted to their texts in the new window too.
    for (const char* name : {"Label1", "Label2", "Label4"}) {
      QLabel* label = form.findChild<QLabel*>(name);
      QCOMPARE(label->width(), std::min(label->fontMetrics().horizontalAdvance(label->text()),
                                        pirkamero::form::kForm1.client.width - label->x()));
    }
  }

  void closeHidesAndShowingComesBack() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(300);  // past the first placement's second look
    form.move(40, 50);
    const QPoint where = form.pos();
    form.close();
    QVERIFY(!controller.WindowVisible());
    controller.IconTray();
    QVERIFY(controller.View().isVisible());
    QCOMPARE(controller.View().pos(), where);
  }

  // A place kept while hidden that no screen shows any more (the monitor
  // it was on unplugged, the resolution lowered) comes back centred, as at
  // the first showing; the About window's too. One on the screen stays.
  void aKeptPlaceOffTheScreensComesBackOntoOne() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    controller.OnShowClicked();
    QPointer<MainView> first = &controller.View();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTest::qWait(300);  // past the first placement's second look
    const QPoint centred = first->pos();
    first->OnAboutClicked();
    TForm2* about = controller.AboutWindow();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QTest::qWait(300);
    const QPoint aboutCentred = about->pos();

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint beyond = screen.bottomRight() + QPoint(400, 300);
    about->move(beyond);
    about->close();
    first->move(beyond);
    QCOMPARE(first->pos(), beyond);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());

    controller.IconTray();
    MainView& form = controller.View();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), centred);
    form.OnAboutClicked();
    QVERIFY(QTest::qWaitForWindowExposed(controller.AboutWindow()));
    QCOMPARE(controller.AboutWindow()->pos(), aboutCentred);
    controller.AboutWindow()->close();

    const QPoint inside = screen.topLeft() + QPoint(30, 40);
    form.move(inside);
    form.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    controller.IconTray();
    QVERIFY(QTest::qWaitForWindowExposed(&controller.View()));
    QCOMPARE(controller.View().pos(), inside);
  }

  void aHiddenWindowShowsTheLatestCaptionWhenShownAgain() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    fake.counters.Available(1024 * kMB);
    controller.timer1timer();
    QCOMPARE(form.windowTitle(), QString("1024.0 MB (50%) szabad"));  // shown: at once
    form.close();
    fake.counters.Available(5 * kMB);
    controller.timer1timer();
    QCOMPARE(controller.Tray().Tip(), QString(" 5.0 MB (0%) szabad"));  // the tray at once
    fake.counters.Available(512 * kMB);
    controller.timer1timer();
    controller.IconTray();
    MainView& again = controller.View();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.windowTitle(), QString("512.0 MB (25%) szabad"));
    QCOMPARE(again.windowHandle()->title(), QString("512.0 MB (25%) szabad"));
  }

  void withoutTrayTheWindowShowsAndCloseMinimises() {
    FakePorts fake;
    fake.trayHost = false;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    QVERIFY(form.isVisible());
    QVERIFY(!controller.Tray().Docked());
    form.close();
    QVERIFY(form.isVisible());
    QVERIFY(form.windowState() & Qt::WindowMinimized);

    // A tray host appears: the icon goes in, and closing hides again.
    fake.trayHost = true;
    QTRY_VERIFY_WITH_TIMEOUT(controller.Tray().Docked(), 5000);
    controller.OnShowClicked();
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    form.close();
    QVERIFY(!controller.WindowVisible());
  }

  // With a wait for a late tray host: the window is shown only when none
  // has come by its end.
  void withNoTrayHostAtStartTheWindowWaitsForOne_data() {
    QTest::addColumn<bool>("hostComes");
    QTest::newRow("none comes: shown at the end") << false;
    QTest::newRow("one comes: stays hidden") << true;
  }

  void withNoTrayHostAtStartTheWindowWaitsForOne() {
    QFETCH(bool, hostComes);
    FakePorts fake;
    fake.trayHost = false;
    MainWindowPorts ports = fake.Ports();
    ports.trayWaitMs = 2600;  // past the tray's next look for a host
    TForm1 controller(ports);
    QVERIFY(!controller.WindowVisible());
    fake.trayHost = hostComes;
    QTest::qWait(2300);
    QCOMPARE(controller.Tray().Docked(), hostComes);
    QVERIFY(!controller.WindowVisible());
    QTest::qWait(700);
    QCOMPARE(controller.WindowVisible(), !hostComes);
  }

  // The tray host goes while the window is hidden (a panel restart): the
  // window waits as at start, and shows only when no host is back by then.
  void whenTheTrayHostGoesTheWindowWaitsForItsReturn_data() {
    QTest::addColumn<bool>("hostReturns");
    QTest::newRow("back within the wait: stays hidden") << true;
    QTest::newRow("not back: shown at the end") << false;
  }

  void whenTheTrayHostGoesTheWindowWaitsForItsReturn() {
    QFETCH(bool, hostReturns);
    FakePorts fake;
    MainWindowPorts ports = fake.Ports();
    ports.trayWaitMs = 2600;  // past the tray's next look for a host
    TForm1 controller(ports);
    QVERIFY(controller.Tray().Docked());
    fake.trayHost = false;
    QTRY_VERIFY_WITH_TIMEOUT(!controller.Tray().Docked(), 5000);
    fake.trayHost = hostReturns;
    QTest::qWait(2300);
    QCOMPARE(controller.Tray().Docked(), hostReturns);
    QVERIFY(!controller.WindowVisible());
    QTest::qWait(700);
    QCOMPARE(controller.WindowVisible(), !hostReturns);
    if (hostReturns) return;
    // Shown, it stays so when the host is back, and closing hides it again.
    fake.trayHost = true;
    QTRY_VERIFY_WITH_TIMEOUT(controller.Tray().Docked(), 5000);
    QVERIFY(controller.WindowVisible());
    controller.View().close();
    QVERIFY(!controller.WindowVisible());
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
