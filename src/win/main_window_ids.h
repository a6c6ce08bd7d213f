// Identifiers of the main window's controls, menu items and timers.
#pragma once

namespace pirkamero::win::ids {

enum : int {
  kTrackBar1 = 101,
  kButton1,
  kTrackBar2,
  kCheckBox1,
  kCheckBox2,

  kNvjegy1 = 201,
  kSg1,
  kNaplzs1,
  kVisszallt1,
  kKilp1,
};

enum : unsigned {
  kTimer1 = 1,
  kTrayRetryTimer = 2,
};

// How often to try adding the tray icon again while the shell refuses it.
inline constexpr unsigned kTrayRetryMs = 2000;

}  // namespace pirkamero::win::ids
