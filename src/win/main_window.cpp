// TForm1: its life and its messages.
#include "main_window.h"

#include "app_title.h"
#include "densities.h"
#include "dpi.h"
#include "edge_snap.h"
#include "main_window_ids.h"
#include "program_path_win.h"
#include "screen_place.h"
#include "text_format.h"
#include "ui_strings.h"
#include "win_text.h"
#include "window_geometry.h"

namespace pirkamero::win {

TForm1::TForm1(HINSTANCE instance, MainWindowPorts ports)
    : instance_(instance),
      ports_(std::move(ports)),
      errors_(ports_.errors),
      timeStyle_(ports_.timeStyle()) {
  const std::wstring& path = ports_.programPath;
  // Whoever logs on runs what the machine-wide Run value names: a copy that
  // a standard user could replace is not registered there.
  std::optional<std::string> refusal;
  if (ports_.othersCanChange(path)) {
    refusal = FillText(text::kReplaceableProgram, text::kAutostartName);
  }
  autostart_ = std::make_unique<Autostart>(ports_.autostart, QuotedRunValue(Narrow(path)),
                                           std::string(text::kAutostartName), std::move(refusal));
  // The title names the error box until the first tick gives it figures.
  errors_.SetTitle(DefaultTitle(Narrow(FileNameOf(path))));
}

TForm1::~TForm1() {
  Form2.reset();  // the About window goes first
  if (hwnd_) {
    FormDestroy();
    DestroyWindow(hwnd_);
  }
}

LRESULT TForm1::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return OnPaint();
    case WM_TIMER:
      return OnTimer(wParam);
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case WM_HSCROLL:
      return OnHScroll(lParam);
    case WM_ACTIVATE:
      return OnActivate(wParam);
    case WM_CONTEXTMENU:
      return OnContextMenu(wParam, lParam);
    case WM_WINDOWPOSCHANGED:
      return OnWindowPosChanged(wParam, lParam);
    case WM_MOVING:
      return OnMoving(lParam);
    case WM_SETTINGCHANGE:
      return OnSettingChange(wParam, lParam);
    case WM_THEMECHANGED:
      return OnThemeChanged();
    case WM_DISPLAYCHANGE:
      return OnDisplayChange(wParam, lParam);
    case WM_DPICHANGED:
      return OnDpiChanged(wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Only the view has controls to colour.
      return view_ ? view_->OnCtlColor(wParam) : DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_GETOBJECT:
      return view_ ? view_->OnGetObject(wParam, lParam)
                   : DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_CLOSE:
      FormClose();
      return 0;
    case WM_USER:
      return IconTray(wParam, lParam);
    case ids::kSnapMessage:
      SnapToEdges(hwnd_, dpi_);
      return 0;
    case WM_ENTERMENULOOP:
      return OnEnterMenuLoop();
    case WM_EXITMENULOOP:
      return OnExitMenuLoop();
    case ids::kHeldReportMessage:
      ShowHeldReport();
      return 0;
    default:
      if (message == TrayIcon::TaskbarCreatedMessage() && message != 0) {
        OnTaskbarCreated();
        return 0;
      }
      if (message == ids::BuildViewMessage() && message != 0) {
        BuildView();
        return 1;
      }
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

// The creation handler: every step runs, in this order, also after an
// error of an earlier one, so the program is always left usable.
void TForm1::FormCreate() {
  ReadAutostart();                                     // 1
  monitor_.ResetMinMax();                              // 2
  const CounterSample total = ports_.counters.Read();  // 3
  if (total.counters) {
    state_.label2 = Widen(monitor_.ReadTotal(*total.counters));
  } else {
    errors_.Show(total.error);
  }
  SetWindowIcon(LevelIcon(Level::Green));  // 4
  AddTrayIcon();                           // 5
  timer1timer();                           // 6
}

void TForm1::FormDestroy() {
  KillTimer(hwnd_, ids::kTimer1);
  KillTimer(hwnd_, ids::kTrayRetryTimer);
  if (tray_) tray_->Remove();
}

void TForm1::FormClose() {
  // Closing only hides: the program lives on in the notification area.
  ShowWindow(hwnd_, SW_HIDE);
  // A control's own code may be what asked (Alt+F4 in a slider): the view
  // goes once this message is over.
  releasePending_ = true;
}

void TForm1::SettleView() {
  if (rebuildPending_) {
    rebuildPending_ = false;
    if (view_) {
      state_.focus = view_->FocusIndex();
      view_.reset();
      BuildView();
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }
  if (!releasePending_) return;
  if (IsWindowVisible(hwnd_)) {
    releasePending_ = false;
    return;
  }
  // An About window still open is released with the view, once it has been
  // closed.
  if (Form2 && Form2->Visible()) return;
  releasePending_ = false;
  if (view_) {
    state_.focus = view_->FocusIndex();
    view_.reset();
  }
  if (Form2) Form2->Release();
}

void TForm1::OnShowClicked() {
  // A hidden window may not hear of a new density (Windows sends
  // WM_DPICHANGED to windows on screen): when the system's answer has
  // changed since it was last asked, the window is laid out at it first.
  if (const UINT dpi = ports_.densities.OfWindow(hwnd_); dpi != 0 && dpi != systemDpi_) {
    systemDpi_ = dpi;
    if (dpi != dpi_) ApplyDensity(dpi);
  }
  FollowTrayDensity();
  BuildView();
  if (!shownOnce_) {
    // The first showing centres the window in the work area.
    RECT window{};
    GetWindowRect(hwnd_, &window);
    const Rect place =
        CentredIn(WorkAreaOf(window), window.right - window.left, window.bottom - window.top);
    SetWindowPos(hwnd_, nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    shownOnce_ = true;
  } else if (!IsWindowVisible(hwnd_)) {
    BringOntoAMonitor(hwnd_, Centring::WorkArea);
  }
  ApplyCaption();  // what waited while the window was hidden
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  BringWindowToTop(hwnd_);
}

void TForm1::OnExitClicked() {
  PostQuitMessage(0);
}

LRESULT TForm1::OnPaint() {
  if (view_) return view_->OnPaint();
  PaintScope nothingYet(hwnd_);
  return 0;
}

LRESULT TForm1::OnTimer(WPARAM id) {
  if (id == ids::kTimer1) {
    timer1timer();
  } else if (id == ids::kTrayRetryTimer) {
    if (tray_->AddAgain()) KillTimer(hwnd_, ids::kTrayRetryTimer);
  }
  return 0;
}

LRESULT TForm1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Controls exist only with the view.
  if (lParam != 0 && (HIWORD(wParam) != BN_CLICKED || !view_)) return 0;
  switch (id) {
    case ids::kButton1:
      Button1Click();
      break;
    case ids::kCheckBox1:
      CheckBox1Click();
      break;
    case ids::kCheckBox2:
      CheckBox2Click();
      break;
    case ids::kAboutItem:
      OnAboutClicked();
      break;
    case ids::kHelpItem:
      OnHelpClicked();
      break;
    case ids::kLoggingItem:
      OnLoggingItemClicked();
      break;
    case ids::kShowItem:
      OnShowClicked();
      break;
    case ids::kExitItem:
      OnExitClicked();
      break;
    default:
      break;
  }
  return 0;
}

LRESULT TForm1::OnHScroll(LPARAM lParam) {
  // Every position report, the release included.
  const HWND slider = reinterpret_cast<HWND>(lParam);
  if (!view_) return 0;
  if (view_->IsTrackBar1(slider)) TrackBar1Change();
  if (view_->IsTrackBar2(slider)) TrackBar2Change();
  return 0;
}

LRESULT TForm1::OnActivate(WPARAM wParam) {
  if (view_) view_->OnActivate(LOWORD(wParam) != WA_INACTIVE);
  return 0;
}

LRESULT TForm1::OnWindowPosChanged(WPARAM wParam, LPARAM lParam) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  // Snapped once the move has landed, by a move of our own: a window
  // manager that moved the window itself (as under Wine) follows only a
  // move made after it has finished with its own.
  if (!(pos->flags & SWP_NOMOVE)) PostMessageW(hwnd_, ids::kSnapMessage, 0, 0);
  return DefWindowProcW(hwnd_, WM_WINDOWPOSCHANGED, wParam, lParam);
}

LRESULT TForm1::OnMoving(LPARAM lParam) {
  SnapMoving(*reinterpret_cast<RECT*>(lParam), dpi_);
  return TRUE;
}

LRESULT TForm1::OnSettingChange(WPARAM wParam, LPARAM lParam) {
  // The regional time style may have changed.
  timeStyle_ = ports_.timeStyle();
  // The text size, High Contrast or the caption's and menu's sizes: the
  // frame keeps its outer size, and the client area would shrink.
  if (ChangesFrameMetrics(wParam, lParam)) LayOutAgain();
  FollowTrayDensity();
  return DefWindowProcW(hwnd_, WM_SETTINGCHANGE, wParam, lParam);
}

LRESULT TForm1::OnThemeChanged() {
  LayOutAgain();
  return 0;
}

LRESULT TForm1::OnDisplayChange(WPARAM wParam, LPARAM lParam) {
  FollowTrayDensity();
  return DefWindowProcW(hwnd_, WM_DISPLAYCHANGE, wParam, lParam);
}

LRESULT TForm1::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  const UINT dpi = LOWORD(wParam);
  if (dpi == 0) return 0;
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  if (suggested) {
    SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The message is the newer word; the system's answer now is what the
  // next showing compares with.
  systemDpi_ = ports_.densities.OfWindow(hwnd_);
  ApplyDensity(dpi);
  return 0;
}

void TForm1::ApplyDensity(UINT dpi) {
  dpi_ = dpi;
  SizeToLayout();
  ReloadLevelIcons(dpi_);
  // A hidden window has no view: the next showing builds it at this density.
  RebuildViewLater();
}

void TForm1::RebuildViewLater() {
  // The window can change monitors while a control's handler waits in a
  // message box (the autostart refusal, "Not enough timers"): the control
  // must outlive its own code, so the view goes between messages.
  if (view_) rebuildPending_ = true;
}

void TForm1::LayOutAgain() {
  FitClientArea(hwnd_, Scale(form::kForm1.client.width, dpi_),
                Scale(form::kForm1.client.height, dpi_), ids::kStyle, true, ids::kExStyle, dpi_,
                ports_.densities);
  RebuildViewLater();
}

}  // namespace pirkamero::win
