// Building TForm1: the hidden window with its frame and menus at start, its
// contents at the first showing.
#include "common_controls.h"
#include "dpi.h"
#include "form.h"
#include "main_window.h"
#include "main_window_ids.h"
#include "settings.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

constexpr wchar_t kClassName[] = L"PirkameroTForm1";

std::wstring Caption(std::string_view text, char32_t key) {
  return Widen(form::WithAccessKey(text, key));
}

// The form's client area at `dpi`.
int ClientWidth(UINT dpi) {
  return Scale(form::kForm1.client.width, dpi);
}
int ClientHeight(UINT dpi) {
  return Scale(form::kForm1.client.height, dpi);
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
  const RECT outer = ports_.densities.OuterForClient({0, 0, ClientWidth(dpi_), ClientHeight(dpi_)},
                                                     ids::kStyle, true, ids::kExStyle, dpi_);
  const std::wstring caption = Widen(text::kForm1Caption);
  CreateWindowExW(ids::kExStyle, kClassName, caption.c_str(), ids::kStyle,
                  Scale(form::kForm1.place.x, dpi_), Scale(form::kForm1.place.y, dpi_),
                  outer.right - outer.left, outer.bottom - outer.top, nullptr, MainMenu1.Get(),
                  instance_, this);
  if (!hwnd_) return false;
  MainMenu1.Release();  // the window destroys its menu bar

  // A layered window shows nothing until its opacity is given.
  SetLayeredWindowAttributes(hwnd_, 0, alpha_, LWA_ALPHA);
  dpi_ = ports_.densities.OfWindow(hwnd_);
  systemDpi_ = dpi_;
  SizeToLayout();

  LoadLevelIcons();
  // Before the timer's report: its box runs a message loop of its own, in
  // which the shell's TaskbarCreated may already reach the icon.
  tray_ = std::make_unique<TrayIcon>(hwnd_, WM_USER, ports_.trayShell);
  if (!SetTimerInterval(kStartIntervalMs)) errors_.Show(text::kNotEnoughTimers);
  FormCreate();
  return true;
}

void TForm1::SizeToLayout() {
  // A long menu bar may wrap, and the frame is the system's at the window's
  // density: the client area is what keeps its size.
  KeepClientSize(hwnd_, ClientWidth(dpi_), ClientHeight(dpi_));
}

void TForm1::CreateMenus() {
  MainMenu1.Reset(CreateMenu());
  for (const form::Menu& m : form::kMainMenu1) {
    HMENU menu = CreatePopupMenu();
    for (const form::MenuItem& item : m.items) {
      AppendMenuW(menu, MF_STRING, ids::ForCommand(item.command),
                  Caption(item.text, item.key).c_str());
    }
    AppendMenuW(MainMenu1.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(menu),
                Caption(m.text, m.key).c_str());
  }

  PopupMenu1.Reset(CreatePopupMenu());
  for (const form::MenuItem& item : form::kPopupMenu1) {
    AppendMenuW(PopupMenu1.Get(), MF_STRING, ids::ForCommand(item.command),
                Caption(item.text, item.key).c_str());
  }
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
