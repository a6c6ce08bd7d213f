// Placement rules of the main window, in screen pixels.
#pragma once

#include <span>

namespace pirkamero {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The first showing centres the window's outer rectangle in the work area.
Rect CentredIn(const Rect& workArea, int width, int height);

// An edge that comes less than `distance` pixels, on either side, from the
// same edge of the work area is moved onto it; at exactly `distance` nothing
// moves. The size is kept.
Rect SnapToWorkArea(const Rect& window, const Rect& workArea, int distance = 10);

// A kept place shown again: a window whose centre lies in one of the work
// areas stays where it is; otherwise (a monitor removed, the resolution
// lowered while it was hidden) it is centred in the work area nearest to
// its centre, as at its first showing. No work areas keep it as it is.
Rect OnAWorkArea(const Rect& window, std::span<const Rect> workAreas);

}  // namespace pirkamero
