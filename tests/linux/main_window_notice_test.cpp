// The low-memory notification as the main window's controller sends it:
// which ticks send or withdraw it, with what texts, what a failed call
// leaves, and the click on it.
#include <QTest>
#include <chrono>
#include <vector>

#include "linux_fakes.h"
#include "main_view.h"
#include "main_window.h"

using namespace pirkamero;
using namespace pirkamero::linux;
using namespace pirkamero::testing;

namespace {
constexpr std::uint64_t kGreenFree = 1024 * kMB;  // 50 %
constexpr std::uint64_t kYellowFree = 512 * kMB;  // 25 %
const QString kWarning = "Figyelem! Nagyon alacsony érték!";

// One tick: when (seconds from the first), and how much is available.
struct Step {
  int at;
  std::uint64_t available;
};
using Steps = std::vector<Step>;

// The ports with the notifications faked and a clock the test moves.
struct NoticePorts {
  FakePorts fake;
  FakeNotifications desktop;
  LowMemoryNotice::TimePoint now{};

  MainWindowPorts Ports() {
    MainWindowPorts ports = fake.Ports();
    ports.notifications = &desktop;
    ports.steadyNow = [this] { return now; };
    return ports;
  }
};

// Runs STEPS on the controller, the clock at 0 s being the start's tick.
void Run(NoticePorts& ports, TForm1& controller, const Steps& steps) {
  for (const Step& step : steps) {
    ports.now = LowMemoryNotice::TimePoint{} + std::chrono::seconds(step.at);
    ports.fake.counters.Available(step.available);
    controller.timer1timer();
  }
}
}  // namespace

Q_DECLARE_METATYPE(Steps)

class MainWindowNoticeTest : public QObject {
  Q_OBJECT

 private slots:
  void ticksSendAndWithdraw_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("serverFails");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("calls");
    const Steps turns = {{1, 5 * kMB}, {2, 7 * kMB}, {3, kYellowFree}, {70, 9 * kMB}};
    QTest::newRow("hidden: green, red, red, yellow, red a minute later")
        << false << false << turns
        << QStringList{"send: " + kWarning + " |  5.0 MB (0%) szabad", "withdraw",
                       "send: " + kWarning + " |  9.0 MB (0%) szabad"};
    QTest::newRow("shown: its warning is in view") << true << false << turns << QStringList{};
    // Not tried again while red lasts, nothing to take back, and the next
    // turn to red tries again: a failed one holds no minute back.
    QTest::newRow("the server fails")
        << false << true
        << Steps{{1, 5 * kMB}, {2, 7 * kMB}, {3, 5 * kMB}, {4, kYellowFree}, {5, 9 * kMB}}
        << QStringList{"send: " + kWarning + " |  5.0 MB (0%) szabad",
                       "send: " + kWarning + " |  9.0 MB (0%) szabad"};
    QTest::newRow("back to red within the minute")
        << false << false << Steps{{1, 5 * kMB}, {2, kYellowFree}, {30, 7 * kMB}, {62, kGreenFree}}
        << QStringList{"send: " + kWarning + " |  5.0 MB (0%) szabad", "withdraw"};
  }

  void ticksSendAndWithdraw() {
    QFETCH(bool, shown);
    QFETCH(bool, serverFails);
    QFETCH(Steps, steps);
    QFETCH(QStringList, calls);
    NoticePorts ports;
    ports.desktop.done = !serverFails;
    ports.fake.counters.Available(kGreenFree);
    TForm1 controller(ports.Ports());
    if (shown) controller.OnShowClicked();
    Run(ports, controller, steps);
    QCOMPARE(QStringList(ports.desktop.calls.begin(), ports.desktop.calls.end()), calls);
  }

  // A start in red is a turn to red.
  void startInRedSends() {
    NoticePorts ports;
    ports.fake.counters.Available(5 * kMB);
    TForm1 controller(ports.Ports());
    QCOMPARE(ports.desktop.calls,
             std::vector<QString>{"send: " + kWarning + " |  5.0 MB (0%) szabad"});
  }

  // A minimised window does not show its warning.
  void minimisedWindowCountsAsHidden() {
    NoticePorts ports;
    ports.fake.counters.Available(kGreenFree);
    TForm1 controller(ports.Ports());
    controller.OnShowClicked();
    controller.View().showMinimized();
    QVERIFY(controller.View().isMinimized());
    Run(ports, controller, {{1, 5 * kMB}});
    QCOMPARE(ports.desktop.calls.size(), std::size_t(1));
  }

  // The tick ends at the log's error before its caption: the notification
  // still gives that tick's figures, not the caption of an earlier, green
  // tick the window and the tray keep.
  void logFailureSendsTheTicksOwnFigures() {
    NoticePorts ports;
    ports.fake.counters.Available(kGreenFree);
    TForm1 controller(ports.Ports());
    controller.OnLoggingItemClicked();
    ports.fake.log.script = {AppendOutcome::Ok(), AppendOutcome::WriteFailed(28)};
    Run(ports, controller, {{1, kGreenFree}, {2, 5 * kMB}});
    QCOMPARE(ports.fake.errors.shown.size(), std::size_t(1));
    QCOMPARE(ports.desktop.calls,
             std::vector<QString>{"send: " + kWarning + " |  5.0 MB (0%) szabad"});
  }

  // A server slow to answer: no call goes out while one is, and once the
  // answer is in, the latest tick is taken. Had the send's late answer been
  // dropped, the yellow tick would take back nothing, and the notification
  // would stay up.
  void slowServer_data() {
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("it went out: yellow takes it back")
        << true << QStringList{"send: " + kWarning + " |  5.0 MB (0%) szabad", "withdraw"};
    QTest::newRow("it failed: nothing to take back")
        << false << QStringList{"send: " + kWarning + " |  5.0 MB (0%) szabad"};
  }

  void slowServer() {
    QFETCH(bool, done);
    QFETCH(QStringList, calls);
    NoticePorts ports;
    ports.fake.counters.Available(kGreenFree);
    TForm1 controller(ports.Ports());
    ports.desktop.holds = true;
    Run(ports, controller, {{1, 5 * kMB}, {2, 7 * kMB}, {3, kYellowFree}});
    QCOMPARE(ports.desktop.calls.size(), std::size_t(1));
    ports.desktop.holds = false;
    ports.desktop.held.at(0)(done);
    QCOMPARE(QStringList(ports.desktop.calls.begin(), ports.desktop.calls.end()), calls);
  }

  // A turn to red while a withdrawal is out is not lost.
  void turnToRedWhileWithdrawing() {
    NoticePorts ports;
    ports.fake.counters.Available(kGreenFree);
    TForm1 controller(ports.Ports());
    Run(ports, controller, {{1, 5 * kMB}});
    ports.desktop.holds = true;
    Run(ports, controller, {{2, kYellowFree}, {70, kGreenFree}, {71, 9 * kMB}});
    ports.desktop.holds = false;
    ports.desktop.held.at(0)(true);
    QCOMPARE(ports.desktop.calls,
             (std::vector<QString>{"send: " + kWarning + " |  5.0 MB (0%) szabad", "withdraw",
                                   "send: " + kWarning + " |  9.0 MB (0%) szabad"}));
  }

  // A click shows the window as the tray's does, and hides nothing when it
  // is shown already.
  void clickShowsTheWindow() {
    NoticePorts ports;
    ports.fake.counters.Available(5 * kMB);
    TForm1 controller(ports.Ports());
    QVERIFY(!controller.WindowVisible());
    ports.desktop.Click();
    QVERIFY(controller.WindowVisible());
    ports.desktop.Click();
    QVERIFY(controller.WindowVisible());
  }
};

QTEST_MAIN(MainWindowNoticeTest)
#include "main_window_notice_test.moc"
