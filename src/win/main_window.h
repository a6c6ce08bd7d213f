// TForm1, the main window: figures, gauges, settings, menus, the timer and
// the notification-area icon.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autostart.h"
#include "error_report.h"
#include "gauge.h"
#include "handles.h"
#include "label.h"
#include "log_file_win.h"
#include "meminfo_win.h"
#include "monitor.h"
#include "run_key_win.h"
#include "settings.h"
#include "time_text.h"
#include "tray_icon.h"
#include "win_api.h"
#include "window_proc.h"

namespace pirkamero::win {

class TForm2;

class TForm1 {
 public:
  TForm1(HINSTANCE instance, ErrorReport& errors);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;
  ~TForm1();

  // Builds the hidden window with its controls and timer, then runs
  // FormCreate. False only when the window itself could not be made.
  bool Create();
  // The About window exists only after the main window (main block).
  void SetAboutWindow(TForm2* about) { Form2 = about; }

  HWND Hwnd() const { return hwnd_; }
  // Keyboard handling of the window (Tab order, Enter on the button, the
  // context-menu keys) before a message is dispatched.
  bool PreTranslate(const MSG& msg);

 private:
  friend LRESULT CALLBACK RoutedWindowProc<TForm1>(HWND, UINT, WPARAM, LPARAM);
  LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);

  // Building (main_window_layout.cpp).
  void CreateControls();
  void CreateMenus();
  void CreateHints();
  HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style, RECT bounds, int id);

  // Life (main_window.cpp).
  void FormCreate();
  void FormDestroy();
  void FormClose();
  void OnShowClicked();
  void OnExitClicked();
  LRESULT IconTray(WPARAM wParam, LPARAM lParam);
  void AddTrayIcon();
  void OnTaskbarCreated();

  // Messages (main_window.cpp).
  LRESULT OnPaint();
  LRESULT OnTimer(WPARAM id);
  LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(LPARAM lParam);
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
  void SnapToEdges();
  LRESULT OnMoving(LPARAM lParam);
  LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
  void OpenPopupMenu(POINT screen);
  void MoveFocus(bool forward);

  // The refresh tick (main_window_tick.cpp).
  void timer1timer();
  void SetLabel(std::size_t index, const std::wstring& text);
  void SetLabelVisible(std::size_t index, bool visible);
  void InvalidateLabel(std::size_t index);
  void InvalidateGauge(const Gauge& gauge);
  void ShowCaption();   // while it can be seen
  void ApplyCaption();  // now
  void SetWindowIcon(HICON icon);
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
  void ApplyLoggingView(const LoggingSwitch::View& view);
  void ApplyAutostart(const AutostartOutcome& outcome);

  HINSTANCE instance_;
  ErrorReport& errors_;
  HWND hwnd_ = nullptr;
  TForm2* Form2 = nullptr;

  // Fonts: the window font, Label7's, and the gauges' unsmoothed copy.
  UniqueFont font_;
  UniqueFont warningFont_;
  UniqueFont gaugeFont_;

  // Labels by name, painted on the window.
  enum LabelIndex : std::size_t { Label1, Label2, Label3, Label4, Label5, Label6, Label7 };
  std::array<win::Label, 7> labels_;
  Gauge Gauge1{{8, 40, 8 + 273, 40 + 25}};
  Gauge Gauge2{{8, 104, 8 + 129, 104 + 17}};
  Gauge Gauge3{{152, 104, 152 + 129, 104 + 17}};

  HWND TrackBar1 = nullptr;
  HWND Button1 = nullptr;
  HWND TrackBar2 = nullptr;
  HWND CheckBox1 = nullptr;
  HWND CheckBox2 = nullptr;
  HWND hints_ = nullptr;
  std::vector<HWND> tabOrder_;
  HWND lastFocus_ = nullptr;

  UniqueMenu MainMenu1;  // owned by the window once set; released then
  UniqueMenu PopupMenu1;
  HMENU loggingItem_ = nullptr;  // PopupMenu1 itself holds the item

  // Level icons, loaded once; the window shows one of them.
  HICON iconGreen_ = nullptr;
  HICON iconYellow_ = nullptr;
  HICON iconRed_ = nullptr;
  HICON shownIcon_ = nullptr;

  std::unique_ptr<TrayIcon> tray_;
  RefreshTimer timer1_;
  bool shownOnce_ = false;
  std::wstring caption_;       // the latest tick's, also the tray tip
  std::wstring shownCaption_;  // as last set on the window
  BYTE alpha_ = 255;

  // The core and the adapters.
  Monitor monitor_;
  LoggingSwitch logging_;
  MemInfoWin counters_;
  LogFileWin LogFile_;
  TimeStyle timeStyle_;
  RunKeyStore runKey_;
  std::unique_ptr<Autostart> autostart_;
};

}  // namespace pirkamero::win
