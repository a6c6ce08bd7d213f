// A tick's result applied to what an edition shows, in the one order both
// editions follow.
#pragma once

#include <string>

#include "level.h"
#include "monitor.h"

namespace pirkamero {

// Port: what one edition shows of a tick. Each step is called at most once
// a tick, in the order declared here.
class TickDisplay {
 public:
  virtual ~TickDisplay() = default;
  // Label1, Label2 when its text changed, the gauges, Gauge1's
  // colour and Label7.
  virtual void ShowFigures(const TickResult& tick) = 0;
  // The window's icon for the level.
  virtual void ShowLevelIcon(Level level) = 0;
  // The application title, the error box's caption.
  virtual void ShowTitle(const std::string& title) = 0;
  virtual void ReportError(const std::string& message) = 0;
  virtual void ShowCaption(const std::string& caption) = 0;
  // The tray icon for the level. Its tip is the caption: ShowCaption is
  // always called just before, in the same tick, so the edition keeps the
  // caption it was given and the tray takes its tip from there.
  virtual void ShowTrayIcon(Level level) = 0;
};

// Applies one tick: unreadable counters only report their error; otherwise
// figures, window icon, title, then a failed log append ends the tick
// before the caption and the tray.
void ApplyTick(const TickResult& tick, TickDisplay& display);

}  // namespace pirkamero
