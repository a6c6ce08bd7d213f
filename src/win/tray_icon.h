// The program's one icon in the notification area, kept in `nid`.
#pragma once

#include <string>

#include "win_api.h"

namespace pirkamero::win {

class TrayIcon {
 public:
  // Identifier 1; the shell reports mouse messages as `callbackMessage`.
  TrayIcon(HWND owner, UINT callbackMessage);
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon with its picture and tip; false when the shell refused.
  bool Add(HICON icon, const std::wstring& tip);
  // Adds it again with what it showed last (the shell restarted, or the
  // first addition failed).
  bool AddAgain();
  // Gives the icon a new picture and tip; sends only what changed.
  void Update(HICON icon, const std::wstring& tip);
  void Remove();

  bool Shown() const { return shown_; }

  // The message the shell broadcasts when its taskbar is created anew.
  static UINT TaskbarCreatedMessage();

 private:
  NOTIFYICONDATAW nid{};
  bool shown_ = false;
};

}  // namespace pirkamero::win
