// Identifiers of the main window's controls, menu items and timers, and
// its frame.
#pragma once

#include <string_view>

#include "form.h"
#include "win_api.h"

namespace pirkamero::win::ids {

enum : int {
  kTrackBar1 = 101,
  kButton1,
  kTrackBar2,
  kCheckBox1,
  kCheckBox2,

  kAboutItem = 201,
  kHelpItem,
  kLoggingItem,
  kShowItem,
  kExitItem,
};

enum : unsigned {
  kTimer1 = 1,
  kTrayRetryTimer = 2,
};

// The child window of a control of the table that is one; 0 for the
// painted ones.
constexpr int ForControl(std::string_view name) {
  if (name == "TrackBar1") return kTrackBar1;
  if (name == "Button1") return kButton1;
  if (name == "TrackBar2") return kTrackBar2;
  if (name == "CheckBox1") return kCheckBox1;
  if (name == "CheckBox2") return kCheckBox2;
  return 0;
}

constexpr int ForCommand(form::Command command) {
  switch (command) {
    case form::Command::About:
      return kAboutItem;
    case form::Command::Help:
      return kHelpItem;
    case form::Command::Logging:
      return kLoggingItem;
    case form::Command::Show:
      return kShowItem;
    case form::Command::Exit:
      return kExitItem;
  }
  return 0;
}

// The frame; the client area is the table's.
inline constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
inline constexpr DWORD kExStyle = WS_EX_LAYERED;

// Posted to the main window after a move, to snap it to the work area.
inline constexpr unsigned kSnapMessage = 0x8001;  // WM_APP + 1

// Posted to the main window when a menu closes with a report held while it
// was open, so that the box opens from the message loop, not the menu's.
inline constexpr unsigned kHeldReportMessage = 0x8002;  // WM_APP + 2

// How often to try adding the tray icon again while the shell refuses it.
inline constexpr unsigned kTrayRetryMs = 2000;

// Asks the main window for its controls without showing it: sent by tools
// that drive the program from outside (automation, the end-to-end probe),
// which find a never-shown window without them. Registered by name.
inline UINT BuildViewMessage() {
  static const UINT message = RegisterWindowMessageW(L"PirkameroBuildView");
  return message;
}

}  // namespace pirkamero::win::ids
