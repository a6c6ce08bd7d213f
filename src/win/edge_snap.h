// A window moved near an edge of its work area lands against that edge.
#pragma once

#include "win_api.h"

namespace pirkamero::win {

// How near an edge a window must come to be snapped to it, in pixels at
// 96 dots per inch; scaled to the window's density.
constexpr int kSnapDistance = 10;

// Moves `window` against the edges of its work area it lies within the
// snap distance of; leaves it where it is otherwise.
void SnapToEdges(HWND window, UINT dpi);

// The rectangle of a window being dragged (WM_MOVING), snapped in place.
void SnapMoving(RECT& rect, UINT dpi);

}  // namespace pirkamero::win
