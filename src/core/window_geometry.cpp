#include "window_geometry.h"

#include <cstdlib>

namespace pirkamero {
namespace {

int FloorHalf(int value) {
  return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

}  // namespace

Rect CentredIn(const Rect& workArea, int width, int height) {
  const int left = workArea.left + FloorHalf(workArea.Width() - width);
  const int top = workArea.top + FloorHalf(workArea.Height() - height);
  return {left, top, left + width, top + height};
}

Rect SnapToWorkArea(const Rect& window, const Rect& workArea, int distance) {
  const int width = window.Width();
  const int height = window.Height();
  Rect out = window;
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
  out.right = out.left + width;
  out.bottom = out.top + height;
  return out;
}

}  // namespace pirkamero
