// TForm1's notification-area icon and the menu it opens: adding the icon,
// again when the shell was not ready or has started anew, and opening the
// menu from the icon, the window and the keyboard.
#include "main_window.h"
#include "main_window_ids.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {

void TForm1::AddTrayIcon() {
  // With the level the window shows, at the notification area's size.
  if (!tray_->Add(trayIcons_.Small(windowLevel_), Widen(text::kFirstTip))) {
    // The shell is not ready yet (as at log-on): try again later.
    SetTimer(hwnd_, ids::kTrayRetryTimer, ids::kTrayRetryMs, nullptr);
  }
}

void TForm1::OnTaskbarCreated() {
  if (!tray_->AddAgain()) SetTimer(hwnd_, ids::kTrayRetryTimer, ids::kTrayRetryMs, nullptr);
}

LRESULT TForm1::IconTray(WPARAM, LPARAM lParam) {
  // Without NIM_SETVERSION the shell sends the event as lParam itself;
  // LOWORD reads it also from version 4's, whose high word is the icon's id.
  const UINT mouse = LOWORD(lParam);
  if (mouse == WM_RBUTTONDOWN) {
    POINT cursor{};
    GetCursorPos(&cursor);
    OpenPopupMenu(cursor);
  }
  // A click on the low-memory balloon asks for the window, as the icon does.
  if (mouse == WM_LBUTTONDBLCLK || mouse == NIN_BALLOONUSERCLICK) OnShowClicked();
  return 0;
}

void TForm1::OpenPopupMenu(POINT screen) {
  // Without the foreground the menu would not close on a click elsewhere;
  // the null message afterwards lets the next opening work too.
  SetForegroundWindow(hwnd_);
  TrackPopupMenu(PopupMenu1.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd_,
                 nullptr);
  PostMessageW(hwnd_, WM_NULL, 0, 0);
}

LRESULT TForm1::OnContextMenu(WPARAM, LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (at.x == -1 && at.y == -1) {
    // From the keyboard: at the client area's top-left corner.
    at = {0, 0};
    ClientToScreen(hwnd_, &at);
    OpenPopupMenu(at);
    return 0;
  }
  POINT inClient = at;
  ScreenToClient(hwnd_, &inClient);
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (!PtInRect(&client, inClient)) {
    return DefWindowProcW(hwnd_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd_), lParam);
  }
  OpenPopupMenu(at);
  return 0;
}

bool TForm1::PreTranslate(const MSG& msg) {
  if (view_ && view_->PreTranslate(msg)) return true;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  // The context-menu key and Shift+F10; their releases are taken too, so
  // they neither open the menu a second time nor activate the menu bar.
  const bool menuKey = msg.wParam == VK_APPS || (msg.wParam == VK_F10 && shift);
  if (menuKey && (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)) return true;
  if (menuKey && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
    POINT at{0, 0};
    ClientToScreen(hwnd_, &at);
    OpenPopupMenu(at);
    return true;
  }
  if (msg.message == WM_RBUTTONUP && msg.hwnd != hwnd_) {
    // No control has a menu of its own: the window's menu opens over all.
    POINT cursor{};
    GetCursorPos(&cursor);
    OpenPopupMenu(cursor);
    return true;
  }
  return false;
}

}  // namespace pirkamero::win
