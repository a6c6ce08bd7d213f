// Building TForm1: the hidden window with its frame and menus at start, its
// contents at the first showing.
#include "common_controls.h"
#include "dpi.h"
#include "main_window.h"
#include "main_window_ids.h"
#include "settings.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

constexpr wchar_t kClassName[] = L"PirkameroTForm1";

// "&" before the access key's letter (the first of that letter).
std::wstring WithAccessKey(std::string_view caption, wchar_t key) {
  std::wstring text = Widen(caption);
  const std::size_t at = text.find(key);
  if (at != std::wstring::npos) text.insert(at, 1, L'&');
  return text;
}

}  // namespace

bool TForm1::Create() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RoutedWindowProc<TForm1>;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);

  // The menu bar comes with the window: the frame, and so the place where
  // the window is centred, depend on it.
  CreateMenus();
  // The outer size follows from the client area, the frame and the menu bar,
  // at the density of the screen; the window's own follows once it exists.
  dpi_ = ports_.densities.OfWindow(nullptr);
  const RECT outer = ports_.densities.OuterForClient(
      {0, 0, Scale(ids::kClientWidth, dpi_), Scale(ids::kClientHeight, dpi_)}, ids::kStyle, true,
      ids::kExStyle, dpi_);
  const std::wstring caption = Widen(text::kForm1Caption);
  CreateWindowExW(ids::kExStyle, kClassName, caption.c_str(), ids::kStyle, Scale(200, dpi_),
                  Scale(116, dpi_), outer.right - outer.left, outer.bottom - outer.top, nullptr,
                  MainMenu1.Get(), instance_, this);
  if (!hwnd_) return false;
  MainMenu1.Release();  // the window destroys its menu bar

  // A layered window shows nothing until its opacity is given.
  SetLayeredWindowAttributes(hwnd_, 0, alpha_, LWA_ALPHA);
  dpi_ = ports_.densities.OfWindow(hwnd_);
  systemDpi_ = dpi_;
  SizeToLayout();

  LoadLevelIcons();
  if (!SetTimerInterval(kStartIntervalMs)) errors_.Show(text::kNotEnoughTimers);
  tray_ = std::make_unique<TrayIcon>(hwnd_, WM_USER, ports_.trayShell);
  FormCreate();
  return true;
}

void TForm1::SizeToLayout() {
  // A long menu bar may wrap, and the frame is the system's at the window's
  // density: the client area is what keeps its size.
  KeepClientSize(hwnd_, Scale(ids::kClientWidth, dpi_), Scale(ids::kClientHeight, dpi_));
}

void TForm1::CreateMenus() {
  HMENU help = CreatePopupMenu();
  AppendMenuW(help, MF_STRING, ids::kAboutItem, WithAccessKey(text::kMenuAbout, L'N').c_str());
  AppendMenuW(help, MF_STRING, ids::kHelpItem, WithAccessKey(text::kMenuHelpItem, L'S').c_str());
  MainMenu1.Reset(CreateMenu());
  AppendMenuW(MainMenu1.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(help),
              WithAccessKey(text::kMenuHelp, L'S').c_str());

  PopupMenu1.Reset(CreatePopupMenu());
  AppendMenuW(PopupMenu1.Get(), MF_STRING, ids::kLoggingItem,
              WithAccessKey(text::kMenuLogging, L'N').c_str());
  AppendMenuW(PopupMenu1.Get(), MF_STRING, ids::kShowItem,
              WithAccessKey(text::kMenuShow, L'A').c_str());
  AppendMenuW(PopupMenu1.Get(), MF_STRING, ids::kExitItem,
              WithAccessKey(text::kMenuExit, L'K').c_str());
}

// The controls, from the state they would have had had they been there
// from start.
void TForm1::BuildView() {
  if (view_) return;
  if (!commonControls_) commonControls_ = LoadCommonControls();
  view_ = std::make_unique<MainView>(hwnd_, instance_, state_, dpi_);
  // The window may be active already (its tray menu makes it so), and
  // then no activation comes to give the controls the focus.
  if (GetActiveWindow() == hwnd_) view_->OnActivate(true);
}

}  // namespace pirkamero::win
