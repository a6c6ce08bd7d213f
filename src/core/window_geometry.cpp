/*
 * Computes window positions from plain rectangles, without touching any window. OnAWorkArea looks
 * for the area holding the window's centre and falls back on CentredIn for the nearest one;
 * SnapToWorkArea treats the two axes independently, so a window can snap into a corner.
 */
#include "window_geometry.h"

#include <cstdlib>

namespace pirkamero {
namespace {

// Rounds down for negative values too: -3 gives -2, where plain division would give -1.
int FloorHalf(int value) {
  return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// How far a point lies outside a rectangle, squared; 0 inside.
long long DistanceSquared(const Rect& area, int x, int y) {
  // The right and bottom edges lie outside the area, so a point exactly on one is 1 pixel away,
  // not 0. The long long type leaves room for the squares.
  const long long dx = x < area.left ? area.left - x : (x >= area.right ? x - area.right + 1 : 0);
  const long long dy = y < area.top ? area.top - y : (y >= area.bottom ? y - area.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

}  // namespace

Rect OnAWorkArea(const Rect& window, std::span<const Rect> workAreas) {
  const int x = window.left + FloorHalf(window.Width());
  const int y = window.top + FloorHalf(window.Height());
  const Rect* nearest = nullptr;
  long long best = 0;
  for (const Rect& area : workAreas) {
    // An empty area could otherwise be picked as the nearest.
    if (area.Width() <= 0 || area.Height() <= 0) continue;
    const long long distance = DistanceSquared(area, x, y);
    if (distance == 0) return window;
    // Of equally near areas the first in the list wins.
    if (nearest == nullptr || distance < best) {
      nearest = &area;
      best = distance;
    }
  }
  if (nearest == nullptr) return window;
  return CentredIn(*nearest, window.Width(), window.Height());
}

Rect CentredIn(const Rect& workArea, int width, int height) {
  // A window wider than the area sticks out on both sides: width 1001 in an area from 0 to 800
  // gives left = -101.
  const int left = workArea.left + FloorHalf(workArea.Width() - width);
  const int top = workArea.top + FloorHalf(workArea.Height() - height);
  return {left, top, left + width, top + height};
}

Rect SnapToWorkArea(const Rect& window, const Rect& workArea, int distance) {
  const int width = window.Width();
  const int height = window.Height();
  Rect out = window;
  // When both edges are close enough, the left one wins.
  if (std::abs(window.left - workArea.left) < distance) {
    out.left = workArea.left;
  } else if (std::abs(window.right - workArea.right) < distance) {
    out.left = workArea.right - width;
  }
  if (std::abs(window.top - workArea.top) < distance) {
    out.top = workArea.top;
  } else if (std::abs(window.bottom - workArea.bottom) < distance) {
    out.top = workArea.bottom - height;
  }
  // Rebuilt from the moved corner, which is what keeps the size.
  out.right = out.left + width;
  out.bottom = out.top + height;
  return out;
}

}  // namespace pirkamero
