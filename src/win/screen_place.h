// The monitors' work areas (each screen less its taskbars), for placing
// windows.
#pragma once

#include <vector>

#include "win_api.h"
#include "window_geometry.h"

namespace pirkamero::win {

Rect ToRect(const RECT& r);

// The work area of the monitor a window lies on, or of the nearest one.
Rect WorkAreaOf(const RECT& window);

// What a window is centred in at its first showing: the work area (the
// screen less its taskbars) or the whole monitor.
enum class Centring { WorkArea, Monitor };

// Every monitor's work area or whole rectangle, as the monitors are now.
std::vector<Rect> MonitorAreas(Centring centring);

// Moves a hidden window whose kept place lies on no monitor any more (one
// was removed, or the resolution lowered) onto the nearest, centred there
// as at its first showing.
void BringOntoAMonitor(HWND window, Centring centring);

}  // namespace pirkamero::win
