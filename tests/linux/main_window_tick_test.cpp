// The main window with its ports faked: what a tick shows, the settings
// controls and what they change, the error reports.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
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

// Drives the controller tick by tick against faked counters, log, error box and autostart store,
// then compares what the window, the tray tip and the application title show. Constructing the
// controller already takes the first tick, so a test sets the counters before it. After that it
// sets the next sample and calls timer1timer() itself, and leaves the ticking to the real timer
// only where timing is the point. View() builds the window hidden when there is none. Closing to
// the tray releases the window, so widgets have to be looked up again afterwards. Each test has
// its own fakes and controller.
class MainWindowTickTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest finds this by its name and runs it after each test and each data row, a failed one
  // included, so a box left behind cannot reach the next one.
  void cleanup() { CloseBoxes(); }

  // The percentages are of the 2048 MB total the fake reports. All rows lie below the 50% the test
  // starts from, so each one has to move the gauges.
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
    // 5 of 2048 MB is 0.24%, which rounds to 0. The figure is padded to four characters, hence the
    // space before 5.0 in both texts.
    QTest::newRow("5 MB is red") << quint64(5 * kMB) << 0 << kRed << int(Level::Red)
                                 << "Felhasználható fizikai memória: 5120 kB ( 5.0 MB)"
                                 << " 5.0 MB (0%) szabad";
    // The integer division gives 214748364 bytes, a fraction of a byte under a true tenth. It
    // still has to show 10% and yellow, so neither the percentage nor the level may be cut down to
    // 9.
    QTest::newRow("exactly 10% is yellow")
        << quint64(2048 * kMB / 10) << 10 << kYellow << int(Level::Yellow)
        << "Felhasználható fizikai memória: 209715 kB (204.8 MB)"
        << "204.8 MB (10%) szabad";
    // Here 858993459 bytes are 838860.8 kB, and the label says 838861: kilobytes are rounded, not
    // truncated. The percentage, just under 40, likewise rounds up to 40.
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
    // The fakes are declared before the controller, which goes on using them through its ports, so
    // they are destroyed after it. Keep this order in new tests.
    FakePorts fake;
    fake.counters.Available(1024 * kMB);  // start at 50%, green
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    // Drops the minimum and maximum of the 50% start. Without it Gauge3 would stay at 50 after the
    // tick, as no row reaches that, and the comparison with the row's percentage would fail.
    form.Button1Click();
    fake.counters.Available(available);
    controller.timer1timer();

    QCOMPARE(GaugeOf(form, "Gauge1")->Progress(), percent);
    QCOMPARE(GaugeOf(form, "Gauge1")->ForeColor(), colour);
    QCOMPARE(GaugeOf(form, "Gauge2")->Progress(), percent);
    QCOMPARE(GaugeOf(form, "Gauge3")->Progress(), percent);
    // The window is never shown here, so isVisible() would be false for every label. isVisibleTo()
    // tells whether the label would show if the window did.
    QCOMPARE(form.findChild<QLabel*>("Label7")->isVisibleTo(&form), level == int(Level::Red));
    QCOMPARE(form.windowIcon().cacheKey(), LevelIcon(Level(level)).cacheKey());
    QCOMPARE(Text(form, "Label1"), label1);
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(controller.Tray().Tip(), caption);
    QCOMPARE(controller.ApplicationTitle(), std::to_string(percent) + "% szabad memória");
  }

  // The first tick sets both the minimum and the maximum, here to 50. The later 25 lowers only
  // Gauge2, and Gauge3 keeps the 50.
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
    // 34 lies between the old 25 and 50, so Gauge2 and Gauge3 can both show it only if the reset
    // dropped both extremes.
    fake.counters.Available(700 * kMB);  // 34%
    controller.timer1timer();
    QCOMPARE(GaugeOf(form, "Gauge1")->Progress(), 34);
    QCOMPARE(GaugeOf(form, "Gauge2")->Progress(), 34);
    QCOMPARE(GaugeOf(form, "Gauge3")->Progress(), 34);
  }

  // Dynamic memory in a virtual machine: the total grows and shrinks under
  // the running program, and an available figure above it counts as all of it.
  void aChangingTotalIsFollowedOnTheShownWindow() {
    FakePorts fake;
    fake.counters.next = CounterSample::Of({2048 * kMB, 512 * kMB});
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Each step works from its own total: 512 of 4096 MB is 12.5%, shown as 12, and 8192 of 16384
    // MB is 50%. In the last, 3072 MB available is cut to the 2048 MB total, so the caption too
    // says 2048.0 MB and 100%.
    const struct {
      const char* name;
      std::uint64_t total, available;
      const char* label2;
      int percent;
      const char* caption;
    } steps[] = {
        {"grown to 4 GB", 4096 * kMB, 512 * kMB, "Összes fizikai memória: 4194304 kB (4096 MB)", 12,
         "512.0 MB (12%) szabad"},
        {"grown to 16 GB: a longer text", 16384 * kMB, 8192 * kMB,
         "Összes fizikai memória: 16777216 kB (16384 MB)", 50, "8192.0 MB (50%) szabad"},
        {"shrunk back, more available than there is", 2048 * kMB, 3072 * kMB,
         "Összes fizikai memória: 2097152 kB (2048 MB)", 100, "2048.0 MB (100%) szabad"},
    };
    for (const auto& s : steps) {
      // Names the step when a comparison below fails and ends the test.
      auto step = qScopeGuard([&] { qWarning("in step: %s", s.name); });
      fake.counters.next = CounterSample::Of({s.total, s.available});
      controller.timer1timer();
      QLabel* label2 = form.findChild<QLabel*>("Label2");
      QCOMPARE(label2->text(), QString(s.label2));
      // The label is as wide as its text, but stops at the right edge of the client area. A width
      // left over from the step before would fail here, as the texts differ in length.
      QCOMPARE(label2->width(), std::min(label2->fontMetrics().horizontalAdvance(label2->text()),
                                         pirkamero::form::kForm1.client.width - label2->x()));
      QCOMPARE(GaugeOf(form, "Gauge1")->Progress(), s.percent);
      QCOMPARE(form.windowTitle(), QString(s.caption));
      QCOMPARE(controller.ApplicationTitle(), std::to_string(s.percent) + "% szabad memória");
      // A failing QCOMPARE returns from the method, so this is reached only when the whole step
      // held. On an early return the guard is still armed and prints the name.
      step.dismiss();
    }
    // The ticks gave 25, 12, 50 and 100. The extremes are kept as percentages and outlive a change
    // of the total: the 12 measured against 4 GB still stands after the shrink to 2 GB.
    QCOMPARE(GaugeOf(form, "Gauge2")->Progress(), 12);
    QCOMPARE(GaugeOf(form, "Gauge3")->Progress(), 100);

    // A change while the window is hidden is there when it is shown again.
    form.close();
    QVERIFY(!controller.WindowVisible());
    fake.counters.next = CounterSample::Of({8192 * kMB, 2048 * kMB});
    controller.timer1timer();
    controller.IconTray();
    // The closed window is deleted once the event loop runs, so the earlier reference must not be
    // used past this point.
    MainView& again = controller.View();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(Text(again, "Label2"), QString("Összes fizikai memória: 8388608 kB (8192 MB)"));
    QCOMPARE(GaugeOf(again, "Gauge1")->Progress(), 25);
  }

  // The check box and the menu item are two views of one logging state: a change from either side
  // has to reach the other, and the number of lines logged shows whether the ticks follow it.
  void loggingSwitchFromBothSides() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* box = form.findChild<QCheckBox*>("CheckBox1");
    QAction* item = ActionOf(controller, "loggingItem");

    // QTest clicks the middle of a widget by default, which on a wide check box may lie beyond its
    // text, where it takes no click. Six pixels from the left lands on the box itself.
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
    // The old box belonged to the closed window, so the pointer is fetched again from the one
    // View() builds now.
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
    // The interval is the position times 200 ms. The slider starts at 5 and reports only real
    // changes, so 15 comes first, and ending on 5 leaves the timer at 1000 ms for the checks
    // below.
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
    // After 400 of 1000 ms about 600 remain, and the limit of 700 leaves room for a coarse timer.
    // Had TrackBar1Change() restarted the timer, the remaining time would jump back to about 1000
    // and exceed this value.
    const int before = timer->remainingTime();
    QVERIFY(before <= 700);
    form.TrackBar1Change();
    QVERIFY(timer->remainingTime() <= before);
    // A new one starts the count afresh.
    slider->setValue(6);
    // Position 6 means 1200 ms. More than 1000 can remain only if the count began again, since
    // carrying on the old one would leave about 800 at most.
    QVERIFY(timer->remainingTime() > 1000);
  }

  // A report made while the box is open is dropped, not queued: the constructor's tick and two
  // more fail, yet one box is shown. The good tick that follows updates the window although that
  // box is still open.
  void failedCountersAreReportedOnceAndRetried() {
    FakePorts fake;
    fake.counters.next = CounterSample::Failed("Cannot open /proc/meminfo: No such file");
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    // Before any good tick: the default title names the box, Label2 waits.
    QCOMPARE(fake.errors.shown.size(), std::size_t{1});
    QCOMPARE(fake.errors.titles[0], std::string("pirkamero"));
    QCOMPARE(fake.errors.shown[0], std::string("Cannot open /proc/meminfo: No such file"));
    QCOMPARE(Text(form, "Label2"), QString("Label2"));
    QCOMPARE(form.windowTitle(), QString("Pirkamérő"));

    controller.timer1timer();
    controller.timer1timer();
    QCOMPARE(fake.errors.shown.size(), std::size_t{1});  // not stacked

    fake.counters.Available(512 * kMB);
    controller.timer1timer();
    QCOMPARE(Text(form, "Label2"), QString("Összes fizikai memória: 2097152 kB (2048 MB)"));
    QCOMPARE(form.windowTitle(), QString("512.0 MB (25%) szabad"));

    // Once closed, the next failure is shown again, under the tick's title.
    fake.errors.Close();
    fake.counters.next = CounterSample::Failed("Malformed MemAvailable line in /proc/meminfo");
    controller.timer1timer();
    QCOMPARE(fake.errors.shown.size(), std::size_t{2});
    QCOMPARE(fake.errors.titles[1], std::string("25% szabad memória"));
  }

  void logFailureStopsTheTickBeforeCaptionAndTray() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnLoggingItemClicked();
    // Each append takes one outcome from the script, so the three entries serve three ticks in
    // turn, the second of them while the first error is still open.
    fake.log.script = {AppendOutcome::OpenFailed(), AppendOutcome::OpenFailed(),
                       AppendOutcome::WriteFailed(112)};
    fake.counters.Available(5 * kMB);
    controller.timer1timer();
    QCOMPARE(fake.errors.shown.size(), std::size_t{1});
    QCOMPARE(fake.errors.shown[0], std::string("I/O error 103"));
    QCOMPARE(fake.errors.titles[0], std::string("0% szabad memória"));
    // Steps before the log took effect; the caption and the tray did not.
    QCOMPARE(GaugeOf(form, "Gauge1")->Progress(), 0);
    QCOMPARE(form.windowIcon().cacheKey(), LevelIcon(Level::Red).cacheKey());
    QCOMPARE(Text(form, "Label1"), QString("Felhasználható fizikai memória: 5120 kB ( 5.0 MB)"));
    QCOMPARE(form.windowTitle(), QString("512.0 MB (25%) szabad"));
    QCOMPARE(controller.Tray().Tip(), QString("512.0 MB (25%) szabad"));

    controller.timer1timer();  // fails again while the box is open
    QCOMPARE(fake.errors.shown.size(), std::size_t{1});
    fake.errors.Close();
    controller.timer1timer();
    QCOMPARE(fake.errors.shown.size(), std::size_t{2});
    QCOMPARE(fake.errors.shown[1], std::string("I/O error 112"));
    fake.errors.Close();
    controller.timer1timer();  // the script has run out: the append works again
    QCOMPARE(fake.errors.shown.size(), std::size_t{2});
    // Only now does a tick get past the log, so the caption finally leaves the 512.0 MB of the
    // start.
    QCOMPARE(form.windowTitle(), QString(" 5.0 MB (0%) szabad"));
  }

  // The failure comes from the constructor's tick, so the box is open before the slider speeds up
  // the timer. Three further reads, about 600 ms, can come only from the timer through the event
  // loop, which a blocking box would hold up.
  void timerGoesOnWhileAnErrorIsShown() {
    FakePorts fake;
    fake.counters.next = CounterSample::Failed("Cannot open /proc/meminfo");
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    auto* slider = form.findChild<QSlider*>("TrackBar1");
    slider->setValue(1);  // 200 ms
    QVERIFY(fake.errors.Open());
    const int reads = fake.counters.reads;
    QTRY_VERIFY_WITH_TIMEOUT(fake.counters.reads >= reads + 3, 5000);
    QCOMPARE(fake.errors.shown.size(), std::size_t{1});
  }

  void autostartBoxAtStart() {
    // A registered entry: the box is ticked and the entry renewed once with
    // this program's path; setting the box does not run its handler again.
    FakePorts fake;
    // The entry holds a path other than this program's and still counts as registered: the box
    // gets ticked, and the path is replaced.
    fake.autostart.Hold("\"/old/place/pirkamero\"");
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    QVERIFY(form.findChild<QCheckBox*>("CheckBox2")->isChecked());
    QCOMPARE(fake.autostart.writes.size(), std::size_t{1});
    QCOMPARE(fake.autostart.writes[0], fake.Ports().autostartEntry);
    // Every key opened at the start, for reading or for writing, has been closed again.
    QCOMPARE(fake.autostart.openKeys, 0);
  }

  // Ticking the box writes the entry once, and unticking deletes it. The last click starts from an
  // unticked box, so a failed write has to bring it back to unticked.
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
    QVERIFY(fake.errors.shown.empty());

    // Where the store cannot be written the box goes back to the truth and
    // the failure is reported.
    fake.autostart.canWrite = false;
    QTest::mouseClick(box, Qt::LeftButton, {}, onBox);
    QVERIFY(!box->isChecked());
    QCOMPARE(fake.errors.shown.size(), std::size_t{1});
    QCOMPARE(fake.errors.shown[0], std::string("Failed to set data for 'Kolbrix'"));
  }
};

// Creates the QApplication that widgets need and runs the private slots, using those ending in
// _data only to supply rows. The class is declared in a .cpp file, so the moc output has to be
// included after it.
QTEST_MAIN(MainWindowTickTest)
#include "main_window_tick_test.moc"
