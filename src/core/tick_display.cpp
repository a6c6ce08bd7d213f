#include "tick_display.h"

namespace pirkamero {

void ApplyTick(const TickResult& tick, TickDisplay& display) {
  if (tick.end == TickEnd::CountersUnreadable) {
    // Nothing of this tick is shown; the next one tries again.
    if (tick.error) display.ReportError(*tick.error);
    return;
  }
  display.ShowFigures(tick);
  display.ShowLevelIcon(tick.level);
  display.ShowTitle(tick.title);
  if (tick.end == TickEnd::LogFailed) {
    if (tick.error) display.ReportError(*tick.error);
    return;
  }
  display.ShowCaption(tick.caption);
  display.ShowTrayIcon(tick.level);
}

}  // namespace pirkamero
