// The program's one icon in the notification area, kept in `nid`.
#pragma once

#include <string>

#include "win_api.h"

namespace pirkamero::win {

// The calls the tray icon makes of the system; tests give fakes.
struct TrayShell {
  using NotifyIconFn = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAW data);
  using MessageFilterFn = BOOL(WINAPI*)(HWND window, UINT message, DWORD action,
                                        PCHANGEFILTERSTRUCT status);

  NotifyIconFn notifyIcon = nullptr;
  // ChangeWindowMessageFilterEx; null where user32 lacks it (before Windows 7).
  MessageFilterFn changeMessageFilter = nullptr;

  // Shell_NotifyIconW, and the filter call looked up in user32 once.
  static TrayShell System();
};

class TrayIcon {
 public:
  // Identifier 1; the shell reports mouse messages as `callbackMessage`.
  TrayIcon(HWND owner, UINT callbackMessage, TrayShell shell = TrayShell::System());
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon with its picture and tip; false when the shell refused.
  bool Add(HICON icon, const std::wstring& tip);
  // Adds it again with what it showed last (the shell restarted, or the
  // first addition failed).
  bool AddAgain();
  // Gives the icon a new picture and tip; sends only what changed.
  void Update(HICON icon, const std::wstring& tip);
  // A new picture alone (the same level at another size).
  void SetIcon(HICON icon);
  // The icon's warning balloon (a toast on Windows 10 and 11), shown now
  // or dropped, never shown late. False when the shell refused it or does
  // not have the icon.
  bool ShowBalloon(const std::wstring& title, const std::wstring& text);
  // Takes back the balloon, shown or waiting; false as above.
  bool HideBalloon();
  void Remove();

  bool Shown() const { return shown_; }

  // The message the shell broadcasts when its taskbar is created anew.
  static UINT TaskbarCreatedMessage();

 private:
  // Sends what nid.uFlags names, if anything and if the shell has the icon.
  void Modify();

  TrayShell shell_;
  NOTIFYICONDATAW nid{};
  bool shown_ = false;
};

}  // namespace pirkamero::win
