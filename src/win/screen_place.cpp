/*
 * Brings a window back onto a monitor by comparing its present rectangle with the place
 * OnAWorkArea picks among freshly enumerated monitor areas. The enumeration callback reaches its
 * caller's Gathered through the LPARAM.
 */
#include "screen_place.h"

#include <utility>

namespace pirkamero::win {
namespace {

struct Gathered {
  Centring centring;
  std::vector<Rect> areas;
};

BOOL CALLBACK AddArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* gathered = reinterpret_cast<Gathered*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    gathered->areas.push_back(
        ToRect(gathered->centring == Centring::WorkArea ? info.rcWork : info.rcMonitor));
  }
  // TRUE keeps the enumeration going, so a monitor whose data cannot be read is merely left out.
  return TRUE;
}

}  // namespace

Rect ToRect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

Rect WorkAreaOf(const RECT& window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &info);
  return ToRect(info.rcWork);
}

std::vector<Rect> MonitorAreas(Centring centring) {
  Gathered gathered{centring, {}};
  EnumDisplayMonitors(nullptr, nullptr, AddArea, reinterpret_cast<LPARAM>(&gathered));
  // A member of a local is not moved implicitly; without std::move the vector would be copied.
  return std::move(gathered.areas);
}

void BringOntoAMonitor(HWND window, Centring centring) {
  RECT outer{};
  if (!GetWindowRect(window, &outer)) return;
  const Rect kept = ToRect(outer);
  const Rect place = OnAWorkArea(kept, MonitorAreas(centring));
  if (place == kept) return;
  // Only the position changes: the zero size is ignored under SWP_NOSIZE.
  SetWindowPos(window, nullptr, place.left, place.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace pirkamero::win
