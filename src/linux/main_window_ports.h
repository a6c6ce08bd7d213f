// What the main window is given of the outside world: the adapters in the
// program, fakes in the tests.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "autostart.h"
#include "error_report.h"
#include "log_file.h"
#include "low_memory_notice.h"
#include "monitor.h"
#include "time_style_linux.h"
#include "time_text.h"

namespace pirkamero::linux {

class Notifications;

struct MainWindowPorts {
  MemoryCounterSource& counters;
  LogFile& log;
  TimeStyle timeStyle;
  Clock& clock;
  AutostartStore& autostart;
  std::string autostartEntry;  // what a registration writes: the desktop entry
  ErrorReport& errors;
  std::string defaultTitle;             // the error box's caption before the first tick
  std::function<bool()> trayAvailable;  // an XEmbed tray runs
  bool trace = false;                   // print each tick's texts to stderr (PIRKAMERO_TRACE)
  bool statusNotifier = false;          // also offer the icon to panels on the session bus
  // With no tray host at start, or once it has gone, how long to wait for
  // one before showing the window, so a copy started at log-on or a panel
  // restart does not pop the window up because the panel is slow.
  int trayWaitMs = 0;
  // The low-memory notification's way to the desktop; none when null.
  Notifications* notifications = nullptr;
  // The time the notification's minute between two is measured on.
  std::function<LowMemoryNotice::TimePoint()> steadyNow = [] {
    return std::chrono::steady_clock::now();
  };
};

}  // namespace pirkamero::linux
