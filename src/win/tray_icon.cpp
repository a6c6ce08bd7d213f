#include "tray_icon.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "dyn_calls.h"

namespace pirkamero::win {
namespace {

void CopyTip(NOTIFYICONDATAW& nid, const std::wstring& tip) {
  std::fill(std::begin(nid.szTip), std::end(nid.szTip), L'\0');
  wcsncpy(nid.szTip, tip.c_str(), std::size(nid.szTip) - 1);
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
