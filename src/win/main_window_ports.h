// What the main window is given of the outside world: the adapters in the
// program (built in wWinMain), fakes in the tests.
#pragma once

#include <functional>
#include <string>

#include "autostart.h"
#include "densities.h"
#include "error_report.h"
#include "log_file.h"
#include "low_memory_notice.h"
#include "monitor.h"
#include "time_text.h"
#include "tray_icon.h"

namespace pirkamero::win {

struct MainWindowPorts {
  MemoryCounterSource& counters;
  LogFile& log;
  Clock& clock;
  // A steady clock for the low-memory notification's minute.
  std::function<LowMemoryNotice::TimePoint()> steadyNow;
  // The regional time style, read at start and whenever Windows announces
  // a change of settings.
  std::function<TimeStyle()> timeStyle;
  AutostartStore& autostart;
  std::wstring programPath;  // the running program, as the Run value names it
  // Whether others than the system and administrators can change the
  // program at `path`: such a copy is not registered for everyone's log-on.
  std::function<bool(const std::wstring& path)> othersCanChange;
  ErrorReport& errors;
  TrayShell trayShell;
  Densities& densities;
};

}  // namespace pirkamero::win
