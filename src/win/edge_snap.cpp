/*
 * Both functions snap a rectangle within the work area found for it; one then moves the window,
 * the other rewrites the caller's rectangle.
 */
#include "edge_snap.h"

#include "dpi.h"
#include "screen_place.h"
#include "window_geometry.h"

namespace pirkamero::win {

void SnapToEdges(HWND window, UINT dpi) {
  RECT place{};
  GetWindowRect(window, &place);
  // At 144 dpi the distance of 10 becomes 15 pixels.
  const Rect snapped = SnapToWorkArea(ToRect(place), WorkAreaOf(place), Scale(kSnapDistance, dpi));
  if (snapped.left != place.left || snapped.top != place.top) {
    // SWP_NOSIZE makes the zero sizes ignored.
    SetWindowPos(window, nullptr, snapped.left, snapped.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void SnapMoving(RECT& rect, UINT dpi) {
  const Rect snapped = SnapToWorkArea(ToRect(rect), WorkAreaOf(rect), Scale(kSnapDistance, dpi));
  rect = {snapped.left, snapped.top, snapped.right, snapped.bottom};
}

}  // namespace pirkamero::win
