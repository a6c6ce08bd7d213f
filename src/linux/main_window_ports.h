// What the main window is given of the outside world: the adapters in the
// program, fakes in the tests.
#pragma once

#include <functional>
#include <string>

#include "autostart.h"
#include "log_file.h"
#include "monitor.h"
#include "time_style_linux.h"
#include "time_text.h"

namespace pirkamero::linux_edition {

struct MainWindowPorts {
  MemoryCounterSource& counters;
  LogFile& log;
  TimeStyle timeStyle;
  Clock& clock;
  AutostartStore& autostart;
  std::string autostartEntry;  // what a registration writes: the desktop entry
  std::string defaultTitle;    // the error box's caption before the first tick
  std::function<bool()> trayAvailable;
  bool trace = false;  // print each tick's texts to stderr (PIRKAMERO_TRACE)
};

}  // namespace pirkamero::linux_edition
