#include "dpi_scale.h"

#include <cstdint>

namespace pirkamero {

int ScaleToDpi(int value, int dpi) {
  if (dpi < 1) dpi = kLayoutDpi;
  const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
  const std::int64_t half = kLayoutDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kLayoutDpi
                                       : -((-product + half) / kLayoutDpi));
}

Rect ScaleToDpi(const Rect& box, int dpi) {
  return {ScaleToDpi(box.left, dpi), ScaleToDpi(box.top, dpi), ScaleToDpi(box.right, dpi),
          ScaleToDpi(box.bottom, dpi)};
}

int FittingPixels(int pixels, int room, const std::function<int(int pixels)>& widthAt) {
  if (pixels <= kSmallestTextPixels) return pixels;
  while (pixels > kSmallestTextPixels && widthAt(pixels) > room) --pixels;
  return pixels;
}

}  // namespace pirkamero
