// TForm1's life: building at start, showing and hiding the window, the end,
// and its reports and trace.
#include "main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <cstdio>

#include "about_window.h"
#include "help_message.h"
#include "level_icons.h"
#include "main_view.h"
#include "notifications.h"
#include "qt_text.h"
#include "tray_icon.h"
#include "ui_strings.h"

namespace pirkamero::linux {
TForm1::TForm1(MainWindowPorts ports, QObject* parent)
    : QObject(parent),
      ports_(std::move(ports)),
      autostart_(ports_.autostart, ports_.autostartEntry, std::string(text::kAutostartName)),
      errors_(ports_.errors) {
  errors_.SetTitle(ports_.defaultTitle);
  state_.label1 = text::kLabel1Layout;
  state_.label2 = text::kLabel2Layout;
  state_.label4 = text::kLabel4Layout;
  BuildMenu();

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  connect(Timer1, &QTimer::timeout, this, &TForm1::timer1timer);
  SetTimerInterval(kStartIntervalMs);

  FormCreate();
}

TForm1::~TForm1() {
  // The About window goes with the main window, then the icon leaves the
  // tray.
  Form2.reset();
  delete view_;
  for (const QPointer<MainView>& view : released_) delete view.data();
  FormDestroy();
  delete tray_;
  tray_ = nullptr;
}

void TForm1::FormCreate() {
  // 1. Whether the program starts at log-on; a registered entry is renewed
  // with the path of the program that runs now.
  const AutostartOutcome startup = autostart_.StartupRead();
  state_.checkBox2 = startup.boxChecked;
  TraceCheckBox2();
  if (startup.error) Report(*startup.error);

  // 2.
  monitor_.ResetMinMax();

  // 3. The total; when the counters cannot be read now, the first tick that
  // reads them sets Label2, and the tick right below reports the failure.
  const CounterSample sample = ports_.counters.Read();
  if (sample.counters) state_.label2 = monitor_.ReadTotal(*sample.counters);
  Trace("label2: " + state_.label2);

  // 4. and 5.
  state_.iconLevel = Level::Green;
  tray_ = new TrayIcon(MenuItems(), ports_.trayAvailable, ports_.statusNotifier, this);
  tray_->SetIcon(LevelIcon(Level::Green));
  trayIconLevel_ = Level::Green;
  tray_->SetTip(Q(text::kFirstTip));
  connect(tray_, &TrayIcon::Activated, this, &TForm1::IconTray);
  connect(tray_, &TrayIcon::MenuWanted, this, [this](const QPoint& at) { PopupMenu()->popup(at); });
  connect(tray_, &TrayIcon::DockedChanged, this, &TForm1::TrayDockedChanged);
  tray_->Add();
  if (ports_.notifications != nullptr) {
    connect(ports_.notifications, &Notifications::Clicked, this, &TForm1::NotificationClicked);
  }

  // 6.
  timer1timer();

  // Without a tray host the window is the only way to reach the program.
  trayWait_.setSingleShot(true);
  trayWait_.setTimerType(Qt::PreciseTimer);  // a coarse one may end 5 % early
  trayWait_.setInterval(ports_.trayWaitMs);
  connect(&trayWait_, &QTimer::timeout, this, &TForm1::TrayWaitEnded);
  if (!tray_->Docked()) TrayDockedChanged(false);
}

void TForm1::FormDestroy() {
  ending_ = true;  // the icon's leaving shows no window now
  if (tray_ != nullptr) tray_->Remove();
}

bool TForm1::WindowVisible() const {
  return view_ != nullptr && view_->isVisible();
}

void TForm1::OnShowClicked() {
  MainView& view = View();
  if (!tray_->Docked()) view.AllowMinimizeWithoutTray();
  const bool first = !state_.shownOnce;
  state_.shownOnce = true;
  view.ShowWindow(first);
}

void TForm1::OnExitClicked() {
  // exit, not quit: quit would first try to close the windows, and closing
  // only hides the main window.
  QCoreApplication::exit(0);
}

void TForm1::FormClose() {
  if (view_ == nullptr) return;
  // Hidden, not closed: the tray icon brings it back. Without a tray icon
  // hiding would leave no way back, so it is only minimised.
  if (!tray_->Docked()) {
    view_->showMinimized();
    return;
  }
  view_->hide();
  Release();
}

// The hidden window goes, with its widgets and what they hold; the next
// showing builds it again from the state kept here.
void TForm1::Release() {
  // An About window still open keeps the main window until it is hidden
  // again with that one closed.
  if (Form2 != nullptr && Form2->isVisible()) return;
  state_.position = view_->geometry().topLeft();
  state_.focus = view_->FocusName();
  if (Form2 != nullptr && Form2->Placed()) state_.aboutPosition = Form2->geometry().topLeft();
  // The About window goes with the window it was shown over.
  Form2.reset();
  std::erase_if(released_, [](const QPointer<MainView>& view) { return view.isNull(); });
  released_.emplace_back(view_);
  view_->deleteLater();
  view_ = nullptr;
}

void TForm1::Report(const std::string& message) {
  if (errors_.Show(message)) Trace("error: [" + errors_.Title() + "] " + message);
}

void TForm1::Trace(const std::string& line) const {
  if (!ports_.trace) return;
  std::fprintf(stderr, "pirkamero: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace pirkamero::linux
