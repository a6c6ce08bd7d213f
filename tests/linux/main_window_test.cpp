// The main window with its ports faked: what it shows at start and after a
// tick, the settings controls, the menus, the error report.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include "about_window.h"
#include "gauge.h"
#include "level_icons.h"
#include "linux_fakes.h"
#include "main_view.h"
#include "main_window.h"
#include "tray_icon.h"

using namespace pirkamero;
using namespace pirkamero::linux_edition;
using namespace pirkamero::testing;

Q_DECLARE_METATYPE(pirkamero::Rgb)

namespace {

QString Text(MainView& form, const char* label) {
  return form.findChild<QLabel*>(label)->text();
}
Gauge* GaugeOf(MainView& form, const char* name) {
  return form.findChild<Gauge*>(name);
}
QAction* ActionOf(TForm1& controller, const char* name) {
  return controller.findChild<QAction*>(name);
}
QList<QMessageBox*> OpenBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
      boxes << box;
    }
  }
  return boxes;
}
void CloseBoxes() {
  for (QMessageBox* box : OpenBoxes()) box->close();
  QApplication::processEvents();
}

}  // namespace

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
    QVERIFY(OpenBoxes().isEmpty());
  }

  void layoutBoundsAndTexts() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    QCOMPARE(form.centralWidget()->size(), QSize(289, 209));
    const struct {
      const char* name;
      QRect bounds;
    } fixed[] = {
        {"Gauge1", {8, 40, 273, 25}},       {"Gauge2", {8, 104, 129, 17}},
        {"Gauge3", {152, 104, 129, 17}},    {"Label5", {152, 88, 129, 13}},
        {"Label6", {8, 88, 129, 13}},       {"Label7", {8, 72, 273, 16}},
        {"TrackBar1", {0, 144, 289, 33}},   {"Button1", {120, 128, 49, 17}},
        {"TrackBar2", {0, 192, 289, 17}},   {"CheckBox1", {224, 128, 65, 17}},
        {"CheckBox2", {176, 168, 113, 17}},
    };
    for (const auto& c : fixed) {
      QWidget* w = form.centralWidget()->findChild<QWidget*>(c.name);
      QVERIFY2(w != nullptr, c.name);
      QCOMPARE(w->geometry(), c.bounds);
    }
    // Self-sizing labels keep their corner and stop at the window's edge.
    for (const auto* name : {"Label1", "Label2", "Label3", "Label4"}) {
      QLabel* label = form.findChild<QLabel*>(name);
      QCOMPARE(label->x(), 8);
      QCOMPARE(label->height(), 13);
      QVERIFY(label->geometry().right() < 289);
    }
    QCOMPARE(form.findChild<QLabel*>("Label1")->y(), 24);
    QCOMPARE(form.findChild<QLabel*>("Label3")->y(), 176);
    QCOMPARE(Text(form, "Label3"), QString("Átlátszóság"));
    QCOMPARE(Text(form, "Label5"), QString("Maximum"));
    QCOMPARE(Text(form, "Label6"), QString("Minimum"));
    QCOMPARE(Text(form, "Label7"), QString("Figyelem! Nagyon alacsony érték!"));
    QCOMPARE(form.findChild<QPushButton*>("Button1")->text(), QString("Nulláz"));
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox1")->text(), QString("Naplózás"));
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox2")->text(), QString("Automatikus indítás"));
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox1")->toolTip(),
             QString("Egy fájlba menti az értékeket"));
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox2")->toolTip(),
             QString("A program elindul a bejelentkezéssel együtt"));
  }

  void menusCarryTheirAccessKeys() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    const QList<QAction*> bar = form.menuBar()->actions();
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar[0]->text(), QString("&Súgó"));
    const QList<QAction*> help = bar[0]->menu()->actions();
    QCOMPARE(help.size(), 2);
    QCOMPARE(help[0]->text(), QString("&Névjegy"));
    QCOMPARE(help[1]->text(), QString("&Súgó"));
    const QList<QAction*> popup = controller.PopupMenu()->actions();
    QCOMPARE(popup.size(), 3);
    QCOMPARE(popup[0]->text(), QString("&Naplózás"));
    QCOMPARE(popup[1]->text(), QString("&Ablakban"));
    QCOMPARE(popup[2]->text(), QString("&Kilép"));
    QVERIFY(popup[0]->isCheckable());
  }

  void tabOrderRunsThroughTheFiveControls() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QStringList order = {"TrackBar1", "Button1",   "TrackBar2",
                               "CheckBox1", "CheckBox2", "TrackBar1"};
    QCOMPARE(QApplication::focusWidget()->objectName(), order[0]);
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
  }

  void tickShowsEveryFigure_data() {
    QTest::addColumn<quint64>("available");
    QTest::addColumn<int>("percent");
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<QString>("caption");
    QTest::newRow("25% is yellow") << quint64(512 * kMB) << 25 << kYellow << int(Level::Yellow)
                                   << "Felhasználható fizikai memória: 524288 kB (512.0 MB)"
                                   << "512.0 MB (25%) szabad";
    QTest::newRow("5 MB is red") << quint64(5 * kMB) << 0 << kRed << int(Level::Red)
                                 << "Felhasználható fizikai memória: 5120 kB ( 5.0 MB)"
                                 << " 5.0 MB (0%) szabad";
    QTest::newRow("exactly 10% is yellow")
        << quint64(2048 * kMB / 10) << 10 << kYellow << int(Level::Yellow)
        << "Felhasználható fizikai memória: 209715 kB (204.8 MB)"
        << "204.8 MB (10%) szabad";
    QTest::newRow("40% is green") << quint64(2048 * kMB * 4 / 10) << 40 << kLime
                                  << int(Level::Green)
                                  << "Felhasználható fizikai memória: 838861 kB (819.2 MB)"
                                  << "819.2 MB (40%) szabad";
  }

  void tickShowsEveryFigure() {
    QFETCH(quint64, available);
    QFETCH(int, percent);
    QFETCH(Rgb, colour);
    QFETCH(int, level);
    QFETCH(QString, label1);
    QFETCH(QString, caption);
    FakePorts fake;
    fake.counters.Available(1024 * kMB);  // start at 50%, green
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    form.Button1Click();
    fake.counters.Available(available);
    controller.timer1timer();

    QCOMPARE(GaugeOf(form, "Gauge1")->Progress(), percent);
    QCOMPARE(GaugeOf(form, "Gauge1")->ForeColor(), colour);
    QCOMPARE(GaugeOf(form, "Gauge2")->Progress(), percent);
    QCOMPARE(GaugeOf(form, "Gauge3")->Progress(), percent);
    QCOMPARE(form.findChild<QLabel*>("Label7")->isVisibleTo(&form), level == int(Level::Red));
    QCOMPARE(form.windowIcon().cacheKey(), LevelIcon(Level(level)).cacheKey());
    QCOMPARE(Text(form, "Label1"), label1);
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(controller.Tray().Tip(), caption);
    QCOMPARE(controller.ApplicationTitle(), std::to_string(percent) + "% szabad memória");
  }

  void minimumAndMaximumFollowUntilReset() {
    FakePorts fake;
    fake.counters.Available(1024 * kMB);  // 50%
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    fake.counters.Available(512 * kMB);  // 25%
    controller.timer1timer();
    QCOMPARE(GaugeOf(form, "Gauge2")->Progress(), 25);
    QCOMPARE(GaugeOf(form, "Gauge3")->Progress(), 50);

    // "Nulláz" only resets: the gauges wait for the next tick.
    const int reads = fake.counters.reads;
    form.findChild<QPushButton*>("Button1")->click();
    QCOMPARE(fake.counters.reads, reads);
    QCOMPARE(GaugeOf(form, "Gauge2")->Progress(), 25);
    QCOMPARE(GaugeOf(form, "Gauge3")->Progress(), 50);
    fake.counters.Available(700 * kMB);  // 34%
    controller.timer1timer();
    QCOMPARE(GaugeOf(form, "Gauge1")->Progress(), 34);
    QCOMPARE(GaugeOf(form, "Gauge2")->Progress(), 34);
    QCOMPARE(GaugeOf(form, "Gauge3")->Progress(), 34);
  }

  void loggingSwitchFromBothSides() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* box = form.findChild<QCheckBox*>("CheckBox1");
    QAction* item = ActionOf(controller, "loggingItem");

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(item->isChecked());
    controller.timer1timer();
    QCOMPARE(fake.log.lines.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(fake.log.lines[0]),
             QString("14:03:27 Szabad memória: 524288 kB (512.0 MB) 25%"));

    item->trigger();  // off from the menu
    QVERIFY(!box->isChecked());
    QVERIFY(!item->isChecked());
    controller.timer1timer();
    QCOMPARE(fake.log.lines.size(), std::size_t{1});

    // From the menu while the window is hidden; the window built again
    // shows it.
    form.close();
    QVERIFY(!controller.WindowVisible());
    item->trigger();
    box = controller.View().findChild<QCheckBox*>("CheckBox1");
    QVERIFY(box->isChecked());
    QVERIFY(item->isChecked());
    controller.timer1timer();
    QCOMPARE(fake.log.lines.size(), std::size_t{2});
    item->trigger();
    QVERIFY(!box->isChecked());
    QVERIFY(!item->isChecked());
  }

  void intervalSlider() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    auto* slider = form.findChild<QSlider*>("TrackBar1");
    auto* timer = controller.findChild<QTimer*>("Timer1");
    const struct {
      int position;
      int interval;
      const char* caption;
    } cases[] = {{15, 3000, "Frissítés: 3000 ms"},
                 {1, 200, "Frissítés: 200 ms"},
                 {5, 1000, "Frissítés: 1000 ms"}};
    for (const auto& c : cases) {
      slider->setValue(c.position);
      QCOMPARE(timer->interval(), c.interval);
      QVERIFY(timer->isActive());
      QCOMPARE(Text(form, "Label4"), QString(c.caption));
    }
    // An unchanged interval leaves the running count alone.
    QTest::qWait(400);
    const int before = timer->remainingTime();
    QVERIFY(before <= 700);
    form.TrackBar1Change();
    QVERIFY(timer->remainingTime() <= before);
    // A new one starts the count afresh.
    slider->setValue(6);
    QVERIFY(timer->remainingTime() > 1000);
  }

  void transparencySlider() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    auto* slider = form.findChild<QSlider*>("TrackBar2");
    slider->setValue(0);
    QCOMPARE(int(controller.Alpha()), 5);
    QVERIFY(qAbs(form.windowOpacity() - 5 / 255.0) < 0.005);
    slider->setValue(4);
    QCOMPARE(int(controller.Alpha()), 105);
    slider->setValue(10);
    QCOMPARE(int(controller.Alpha()), 255);
    QCOMPARE(form.windowOpacity(), 1.0);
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
      QCOMPARE(label->width(),
               std::min(label->fontMetrics().horizontalAdvance(label->text()), 289 - label->x()));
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

  void rightClickAnywhereInTheClientAreaOpensThePopupMenu() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const char* name : {"client", "Gauge1", "Label1", "TrackBar1", "CheckBox2", "Button1"}) {
      QWidget* w = name == QString("client") ? form.centralWidget()
                                             : form.centralWidget()->findChild<QWidget*>(name);
      QVERIFY2(w != nullptr, name);
      const QPoint local(3, 3);
      QContextMenuEvent event(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
      QApplication::sendEvent(w, &event);
      QVERIFY2(controller.PopupMenu()->isVisible(), name);
      QCOMPARE(controller.PopupMenu()->pos(), w->mapToGlobal(local));
      controller.PopupMenu()->hide();
    }
  }

  void helpMessageHasThreeLinesAndOneOk() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      box->defaultButton()->click();
    });
    form.OnHelpClicked();
    QCOMPARE(title, QString("Information"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(text.split('\n'),
             QStringList({"Az adatok frissítésének gyakoriságát a csúszkával lehet beállítani",
                          "A Nulláz gombbal a maximum és minimum értékeket lenullázza",
                          "Naplózáskor a program mappájába menti egy mem.log fájlba az "
                          "értékeket"}));
    QCOMPARE(buttons, QStringList({"OK"}));
  }

  void failedCountersAreReportedOnceAndRetried() {
    FakePorts fake;
    fake.counters.next = CounterSample::Failed("Cannot open /proc/meminfo: No such file");
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    // Before any good tick: the default title names the box, Label2 waits.
    QCOMPARE(OpenBoxes().size(), 1);
    QCOMPARE(OpenBoxes()[0]->windowTitle(), QString("pirkamero"));
    QCOMPARE(OpenBoxes()[0]->text(), QString("Cannot open /proc/meminfo: No such file."));
    QCOMPARE(OpenBoxes()[0]->icon(), QMessageBox::Critical);
    QCOMPARE(Text(form, "Label2"), QString("Label2"));
    QCOMPARE(form.windowTitle(), QString("Pirkamérő"));

    controller.timer1timer();
    controller.timer1timer();
    QCOMPARE(OpenBoxes().size(), 1);  // not stacked

    fake.counters.Available(512 * kMB);
    controller.timer1timer();
    QCOMPARE(Text(form, "Label2"), QString("Összes fizikai memória: 2097152 kB (2048 MB)"));
    QCOMPARE(form.windowTitle(), QString("512.0 MB (25%) szabad"));

    // Once closed, the next failure is shown again, under the tick's title.
    CloseBoxes();
    fake.counters.next = CounterSample::Failed("Malformed MemAvailable line in /proc/meminfo");
    controller.timer1timer();
    QCOMPARE(OpenBoxes().size(), 1);
    QCOMPARE(OpenBoxes()[0]->windowTitle(), QString("25% szabad memória"));
  }

  void logFailureStopsTheTickBeforeCaptionAndTray() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnLoggingItemClicked();
    fake.log.script = {AppendOutcome::OpenFailed(), AppendOutcome::OpenFailed(),
                       AppendOutcome::WriteFailed(112)};
    fake.counters.Available(5 * kMB);
    controller.timer1timer();
    QCOMPARE(OpenBoxes().size(), 1);
    QCOMPARE(OpenBoxes()[0]->text(), QString("I/O error 103."));
    QCOMPARE(OpenBoxes()[0]->windowTitle(), QString("0% szabad memória"));
    // Steps before the log took effect; the caption and the tray did not.
    QCOMPARE(GaugeOf(form, "Gauge1")->Progress(), 0);
    QCOMPARE(form.windowIcon().cacheKey(), LevelIcon(Level::Red).cacheKey());
    QCOMPARE(Text(form, "Label1"), QString("Felhasználható fizikai memória: 5120 kB ( 5.0 MB)"));
    QCOMPARE(form.windowTitle(), QString("512.0 MB (25%) szabad"));
    QCOMPARE(controller.Tray().Tip(), QString("512.0 MB (25%) szabad"));

    controller.timer1timer();  // fails again while the box is open
    QCOMPARE(OpenBoxes().size(), 1);
    CloseBoxes();
    controller.timer1timer();
    QCOMPARE(OpenBoxes().size(), 1);
    QCOMPARE(OpenBoxes()[0]->text(), QString("I/O error 112."));
    CloseBoxes();
    controller.timer1timer();  // the script has run out: the append works again
    QVERIFY(OpenBoxes().isEmpty());
    QCOMPARE(form.windowTitle(), QString(" 5.0 MB (0%) szabad"));
  }

  void timerGoesOnWhileAnErrorIsShown() {
    FakePorts fake;
    fake.counters.next = CounterSample::Failed("Cannot open /proc/meminfo");
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    auto* slider = form.findChild<QSlider*>("TrackBar1");
    slider->setValue(1);  // 200 ms
    QCOMPARE(OpenBoxes().size(), 1);
    const int reads = fake.counters.reads;
    QTRY_VERIFY_WITH_TIMEOUT(fake.counters.reads >= reads + 3, 5000);
    QCOMPARE(OpenBoxes().size(), 1);
  }

  void autostartBoxAtStart() {
    // A registered entry: the box is ticked and the entry renewed once with
    // this program's path; setting the box does not run its handler again.
    FakePorts fake;
    fake.autostart.Hold("\"/old/place/pirkamero\"");
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    QVERIFY(form.findChild<QCheckBox*>("CheckBox2")->isChecked());
    QCOMPARE(fake.autostart.writes.size(), std::size_t{1});
    QCOMPARE(fake.autostart.writes[0], fake.Ports().autostartEntry);
    QCOMPARE(fake.autostart.openKeys, 0);
  }

  void autostartBoxClicks() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* box = form.findChild<QCheckBox*>("CheckBox2");
    const QPoint onBox(6, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, onBox);
    QVERIFY(box->isChecked());
    QCOMPARE(fake.autostart.writes.size(), std::size_t{1});
    QTest::mouseClick(box, Qt::LeftButton, {}, onBox);
    QVERIFY(!box->isChecked());
    QCOMPARE(fake.autostart.deletes, 1);
    QVERIFY(OpenBoxes().isEmpty());

    // Where the store cannot be written the box goes back to the truth and
    // the failure is reported.
    fake.autostart.canWrite = false;
    QTest::mouseClick(box, Qt::LeftButton, {}, onBox);
    QVERIFY(!box->isChecked());
    QCOMPARE(OpenBoxes().size(), 1);
    QCOMPARE(OpenBoxes()[0]->text(),
             QString("Failed to set data for 'Kolbrix'"));  // no full stop after "'"
  }

  void contextMenuFromTheKeyboardOpensAtTheClientCorner() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* slider = form.findChild<QWidget*>("TrackBar1");
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            slider->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(slider, &event);
    QVERIFY(controller.PopupMenu()->isVisible());
    QCOMPARE(controller.PopupMenu()->pos(), form.centralWidget()->mapToGlobal(QPoint(0, 0)));
    controller.PopupMenu()->hide();
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
