// Identifiers of the main window's controls, menu items and timers, and
// its frame.
#pragma once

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

// The frame, and the client area at 96 dots per inch.
inline constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
inline constexpr DWORD kExStyle = WS_EX_LAYERED;
inline constexpr int kClientWidth = 289;
inline constexpr int kClientHeight = 209;

// Posted to the main window after a move, to snap it to the work area.
inline constexpr unsigned kSnapMessage = 0x8001;  // WM_APP + 1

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
