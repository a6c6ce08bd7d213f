#include "tick_display.h"

namespace pirkamero {

void ApplyTick(const TickResult& tick, TickDisplay& display) {
  if (!tick.sampled) {
    // Nothing of this tick is shown; the next one tries again.
    if (tick.error) display.ReportError(*tick.error);
    return;
  }
  display.ShowFigures(tick);
  display.ShowLevelIcon(tick.level, LevelIconName(tick.level));
  display.ShowTitle(tick.title);
  if (tick.error) {
    display.ReportError(*tick.error);
    return;
  }
  if (!tick.captionAndTip) return;
  display.ShowCaption(tick.caption);
  display.ShowTrayIcon(tick.level, LevelIconName(tick.level), tick.caption);
}

}  // namespace pirkamero
