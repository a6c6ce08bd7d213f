// The layout is drawn at 96 dots per inch; at any other density every
// position, size and font height is scaled by the same rule, so that
// controls that meet at 96 dots per inch still meet.
#pragma once

#include <functional>

#include "window_geometry.h"

namespace pirkamero {

constexpr int kLayoutDpi = 96;

// `value` x dpi / 96, to the nearest pixel, a half going away from zero
// (what MulDiv gives). A dpi below 1 is taken as 96.
int ScaleToDpi(int value, int dpi);

// Each edge scaled on its own: boxes that touch or overlap at 96 dots per
// inch touch or overlap by the scaled amount.
Rect ScaleToDpi(const Rect& box, int dpi);

// Below this a text is no longer readable; there it is cut instead.
constexpr int kSmallestTextPixels = 8;

// The largest character height, from `pixels` down to the smallest, at
// which a text `widthAt` that height fits `room`; the smallest when none
// does (a height above it is never smaller than it).
int FittingPixels(int pixels, int room, const std::function<int(int pixels)>& widthAt);

}  // namespace pirkamero
