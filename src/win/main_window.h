// TForm1, the main window as the program keeps it from start: its system
// window (hidden until first shown), which owns the notification-area icon
// and its menu and receives the timer; the figures, the log, autostart, the
// error reports and the settings' state. Everything a hidden program needs
// lives here. The controls, the painted labels and gauges and the common-
// controls library wait for a showing, in a MainView that shows this state,
// and go again when the window is hidden.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "about_window.h"
#include "autostart.h"
#include "error_report.h"
#include "handles.h"
#include "level_icons.h"
#include "low_memory_notice.h"
#include "main_view.h"
#include "main_view_state.h"
#include "main_window_ports.h"
#include "monitor.h"
#include "settings.h"
#include "time_text.h"
#include "tray_icon.h"
#include "win_api.h"
#include "window_proc.h"

namespace pirkamero::win {

class TForm1 {
 public:
  TForm1(HINSTANCE instance, MainWindowPorts ports);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;
  ~TForm1();

  // Builds the hidden window with its menus and timer, then runs
  // FormCreate. False only when the window itself could not be made.
  bool Create();

  HWND Hwnd() const { return hwnd_; }
  // The About window, once it has been asked for.
  TForm2* AboutWindow() const { return Form2.get(); }
  // What the controls show, whether they exist or not.
  const MainViewState& State() const { return state_; }
  // The tray menu, also the window's context menu.
  HMENU TrayMenu() const { return PopupMenu1.Get(); }
  // Keyboard handling of the window (the view's Tab order and Enter on the
  // button, the context-menu keys) before a message is dispatched.
  bool PreTranslate(const MSG& msg);
  // Releases the controls, the About window and the common-controls
  // library once the window has been hidden, and builds the controls anew
  // once the density they were made at has changed. Called from the
  // message loop between messages, where none of their code can be running.
  void SettleView();

 private:
  friend LRESULT CALLBACK RoutedWindowProc<TForm1>(HWND, UINT, WPARAM, LPARAM);
  LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);

  // Building (main_window_layout.cpp).
  void CreateMenus();
  // The client area at the layout's size at the window's density.
  void SizeToLayout();
  // The frame and the view at the window's density and the system's
  // present metrics (the text size, the theme, High Contrast).
  void LayOutAgain();
  void BuildView();

  // Life (main_window.cpp).
  void FormCreate();
  void FormDestroy();
  void FormClose();
  void OnShowClicked();
  void OnExitClicked();

  // Messages (main_window.cpp).
  LRESULT OnPaint();
  LRESULT OnTimer(WPARAM id);
  LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(LPARAM lParam);
  LRESULT OnActivate(WPARAM wParam);
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnMoving(LPARAM lParam);
  LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnThemeChanged();
  LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
  // Another monitor's density, or this monitor's changed: the suggested
  // place, and everything laid out again at the new density.
  LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
  // Everything laid out at `dpi`: the frame and the icons now, the controls
  // from the message loop.
  void ApplyDensity(UINT dpi);
  // The view built again once no control's code can be running.
  void RebuildViewLater();

  // The tray icon and its menu (main_window_tray.cpp).
  LRESULT IconTray(WPARAM wParam, LPARAM lParam);
  void AddTrayIcon();
  void OnTaskbarCreated();
  LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
  void OpenPopupMenu(POINT screen);

  // The refresh tick (main_window_tick.cpp).
  class TickSteps;
  void timer1timer();
  // A failed tick's report. Ticks go on inside a menu's own loop, and a box
  // opened from there runs its loop in place of the menu's: the menu stays
  // on the screen, deaf to its items, until the box is closed (as under
  // Wine). While a menu is open the first report waits for it to close.
  void ReportError(const std::string& message);
  LRESULT OnEnterMenuLoop();
  LRESULT OnExitMenuLoop();
  void ShowHeldReport();
  // The low-memory balloon sent or taken back as the tick's level asks.
  void NotifyLowMemory(const TickResult& tick);
  // A level's icons: the window's two at its density, and the tray's at the
  // notification area's (the screen's).
  struct LevelIconSet {
    Level level;
    HICON small, large, tray;
  };
  void LoadLevelIcons();
  // The window's icons at `windowDpi` and the tray's at the notification
  // area's, both shown at once for the levels they show.
  void ReloadLevelIcons(UINT windowDpi);
  // The tray's icons at the notification area's density, when it changed.
  void FollowTrayDensity();
  LevelIconSet LevelIcon(Level level) const;
  void ShowCaption();   // while it can be seen
  void ApplyCaption();  // now
  // Shows the level on the window; also what the tray is first added with.
  void SetWindowIcon(const LevelIconSet& icons);
  void SetTrayIcon(Level level);
  bool SetTimerInterval(UINT intervalMs);

  // Settings (main_window_settings.cpp).
  void ReadAutostart();
  void TrackBar1Change();
  void TrackBar2Change();
  void CheckBox1Click();
  void OnLoggingItemClicked();
  void Button1Click();
  void OnHelpClicked();
  void CheckBox2Click();
  void OnAboutClicked();
  void ApplyLogging(const LoggingSwitch::Checks& checks);
  void ApplyAutostart(const AutostartOutcome& outcome);
  void ShowSettings();

  HINSTANCE instance_;
  MainWindowPorts ports_;
  ErrorReport& errors_;
  HWND hwnd_ = nullptr;

  UniqueMenu MainMenu1;   // owned by the window once set; released then
  UniqueMenu PopupMenu1;  // the tray menu, also the window's context menu

  // The level icons by the core's names, at the window's density and at
  // the notification area's.
  LevelIcons windowIcons_{instance_};
  LevelIcons trayIcons_{instance_};
  Level windowLevel_ = Level::Green;  // the level each shows
  Level trayLevel_ = Level::Green;
  HICON shownSmall_ = nullptr;  // as last sent to the window
  HICON shownLarge_ = nullptr;
  // The window's level at the tray's size: what AddTrayIcon adds the
  // tray icon with.

  std::unique_ptr<TrayIcon> tray_;
  bool inMenuLoop_ = false;                // a menu of this window is open
  std::optional<std::string> heldReport_;  // what failed meanwhile
  RefreshTimer timer1_;
  bool shownOnce_ = false;
  bool releasePending_ = false;  // hidden, its view not yet released
  bool rebuildPending_ = false;  // its view made at another density
  std::wstring caption_;         // the latest tick's, also the tray tip
  std::wstring shownCaption_;    // as last set on the window
  BYTE alpha_ = 255;
  UINT dpi_ = 96;        // the window's density, which its layout is scaled to
  UINT systemDpi_ = 96;  // the window's density as the system last answered it

  // What the controls show, whether they exist or not.
  MainViewState state_;

  // The core, and what it keeps of the ports.
  Monitor monitor_;
  LowMemoryNotice notice_;
  LoggingSwitch logging_;
  TimeStyle timeStyle_;
  std::unique_ptr<Autostart> autostart_;

  // The controls' library, loaded at the first showing and kept: freed at
  // each hiding and loaded again at the next showing, it leaves about
  // 1.5 MB in the process each time under Wine 10. Declared before the
  // view, so that it goes after the windows of its classes.
  UniqueModule commonControls_;
  std::unique_ptr<MainView> view_;
  std::unique_ptr<TForm2> Form2;
};

}  // namespace pirkamero::win
