#include "tray_icon.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "dyn_calls.h"

namespace pirkamero::win {
namespace {

// Cut to the field's size, the rest of it zeroed.
template <std::size_t N>
void CopyText(wchar_t (&field)[N], const std::wstring& text) {
  std::fill(std::begin(field), std::end(field), L'\0');
  wcsncpy(field, text.c_str(), N - 1);
}

void CopyTip(NOTIFYICONDATAW& nid, const std::wstring& tip) {
  CopyText(nid.szTip, tip);
}

}  // namespace

TrayShell TrayShell::System() {
  return {&Shell_NotifyIconW, dyn::GetUser32().ChangeWindowMessageFilterEx};
}

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage, TrayShell shell) : shell_(shell) {
  nid.cbSize = sizeof nid;
  nid.hWnd = owner;
  nid.uID = 1;
  nid.uCallbackMessage = callbackMessage;
  // An elevated copy (autostart needs one) would not hear a standard
  // Explorer: its restart announcement and the clicks on the icon come
  // from a lower integrity level.
  if (shell_.changeMessageFilter) {
    for (const UINT message : {TaskbarCreatedMessage(), callbackMessage}) {
      if (message != 0) shell_.changeMessageFilter(owner, message, MSGFLT_ALLOW, nullptr);
    }
  }
}

bool TrayIcon::Add(HICON icon, const std::wstring& tip) {
  nid.hIcon = icon;
  CopyTip(nid, tip);
  return AddAgain();
}

bool TrayIcon::AddAgain() {
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  // The shell refuses to add an icon it has already: at log-on a call that
  // timed out may have added it after all, and a TaskbarCreated comes also
  // without a restart. A modification then finds it.
  shown_ =
      shell_.notifyIcon(NIM_ADD, &nid) != FALSE || shell_.notifyIcon(NIM_MODIFY, &nid) != FALSE;
  return shown_;
}

void TrayIcon::Update(HICON icon, const std::wstring& tip) {
  nid.uFlags = 0;
  if (icon != nid.hIcon) {
    nid.hIcon = icon;
    nid.uFlags |= NIF_ICON;
  }
  if (tip.compare(0, std::wstring::npos, nid.szTip) != 0) {
    CopyTip(nid, tip);
    nid.uFlags |= NIF_TIP;
  }
  Modify();
}

void TrayIcon::SetIcon(HICON icon) {
  nid.uFlags = 0;
  if (icon != nid.hIcon) {
    nid.hIcon = icon;
    nid.uFlags |= NIF_ICON;
  }
  Modify();
}

bool TrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text) {
  // A warning that waits for the user to come back from full screen or
  // quiet hours would tell of memory as it was: NIF_REALTIME drops it.
  nid.uFlags = NIF_INFO | NIF_REALTIME;
  CopyText(nid.szInfoTitle, title);
  CopyText(nid.szInfo, text);
  nid.dwInfoFlags = NIIF_WARNING;
  return shown_ && shell_.notifyIcon(NIM_MODIFY, &nid) != FALSE;
}

bool TrayIcon::HideBalloon() {
  // An empty text is the shell's word for taking the balloon back.
  nid.uFlags = NIF_INFO;
  CopyText(nid.szInfoTitle, {});
  CopyText(nid.szInfo, {});
  nid.dwInfoFlags = NIIF_NONE;
  return shown_ && shell_.notifyIcon(NIM_MODIFY, &nid) != FALSE;
}

void TrayIcon::Modify() {
  // Without an icon in the shell the new values wait for the next addition.
  if (nid.uFlags != 0 && shown_) shell_.notifyIcon(NIM_MODIFY, &nid);
}

void TrayIcon::Remove() {
  nid.uFlags = 0;
  shell_.notifyIcon(NIM_DELETE, &nid);
  shown_ = false;
}

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace pirkamero::win
