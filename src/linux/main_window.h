// TForm1, the main window as the program keeps it from start: what lives
// while the window is hidden. It owns the monitor and the latest tick's
// figures, Timer1, the tray icon and its menu, the logging switch,
// autostart, the error reports and the settings' state. The window's
// contents (MainView) are built when first shown, show this state, forward
// the user's actions here, and are released once hidden.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autostart.h"
#include "error_report.h"
#include "gauge_model.h"
#include "level.h"
#include "low_memory_notice.h"
#include "main_view_state.h"
#include "main_window_ports.h"
#include "monitor.h"
#include "settings.h"

class QAction;
class QMenu;

namespace pirkamero::linux {

class MainView;
class TForm2;
class TrayIcon;

class TForm1 : public QObject {
  Q_OBJECT

 public:
  explicit TForm1(MainWindowPorts ports, QObject* parent = nullptr);
  ~TForm1() override;

  // The window, built from the state when there is none; not shown.
  MainView& View();
  // The window when it exists.
  MainView* ExistingView() const { return view_; }
  bool WindowVisible() const;

  // Handlers, named after their control and event.
  void timer1timer();
  void TrackBar1Change(int position);
  void TrackBar2Change(int position);
  void CheckBox1Click(bool checked);
  void OnLoggingItemClicked();
  void Button1Click();
  void CheckBox2Click(bool checked);
  void OnShowClicked();
  void OnExitClicked();
  void OnHelpClicked();
  void OnAboutClicked();
  void IconTray();  // the tray icon was double-clicked, or clicked on a panel
  // The window's close button: hides it while the tray icon is docked,
  // else only minimises it.
  void FormClose();

  const MainViewState& State() const { return state_; }
  // The About window, while the window it was shown over is there.
  TForm2* AboutWindow() const { return Form2.get(); }
  const std::string& ApplicationTitle() const { return errors_.Title(); }
  TrayIcon& Tray() { return *tray_; }
  // The tray menu's three items, in order.
  QList<QAction*> MenuItems() const;
  // The menu widget, made at its first use.
  QMenu* PopupMenu();
  std::uint8_t Alpha() const { return state_.alpha; }

  void Report(const std::string& message);
  void Trace(const std::string& line) const;

 private:
  // Building (main_window_layout.cpp).
  void BuildMenu();

  // Life (main_window.cpp).
  void FormCreate();
  void FormDestroy();
  void Release();

  // The tray icon and its menu (main_window_tray.cpp).
  void TrayDockedChanged(bool docked);
  void TrayWaitEnded();

  // The refresh tick (main_window_tick.cpp).
  class TickSteps;
  bool SetTimerInterval(std::uint32_t intervalMs);

  // The low-memory notification (main_window_notice.cpp).
  struct NoticeTick {
    Level level;
    bool shown;
    std::string caption;
    LowMemoryNotice::TimePoint now;
  };
  void TellNotice(const TickResult& tick);
  void AskNotice(const NoticeTick& tick);
  void NotificationClicked();

  // Settings (main_window_settings.cpp).
  void ApplyLogging(const LoggingSwitch::Checks& checks);
  void TraceCheckBox2() const;

  MainWindowPorts ports_;
  Monitor monitor_;
  LoggingSwitch logging_;
  Autostart autostart_;
  ErrorReport& errors_;
  MainViewState state_;
  std::optional<Level> trayIconLevel_;
  QTimer* Timer1 = nullptr;
  RefreshTimer timer1_;
  // Runs while no tray host shows the icon and the window is hidden; at its
  // end the window is shown, the only way left to reach the program.
  QTimer trayWait_;
  // Not a child of the window: the tray menu lives while it does not, and
  // keeps working while the About window has it disabled.
  std::unique_ptr<QMenu> PopupMenu1;
  QList<QAction*> popupItems_;  // in the menu's order
  QAction* loggingItem_ = nullptr;
  TrayIcon* tray_ = nullptr;
  LowMemoryNotice notice_;
  bool noticeAsking_ = false;  // a call is out, its answer not yet in
  // The latest tick while it is.
  std::optional<NoticeTick> noticeWaiting_;

  bool ending_ = false;
  MainView* view_ = nullptr;
  // Hidden windows on their way out, deleted here if still there at the end.
  std::vector<QPointer<MainView>> released_;
  // Made at the first asking, over the shown window, and released with it.
  std::unique_ptr<TForm2> Form2;
};

}  // namespace pirkamero::linux
