// The density a window is drawn at, and the 96-dots-per-inch layout scaled
// to it.
#pragma once

#include "dpi_scale.h"
#include "win_api.h"

namespace pirkamero::win {

// The window's monitor's dots per inch where the system keeps one for each
// monitor, else the screen's (what the whole desktop is drawn at).
UINT WindowDpi(HWND window);
// The screen's, for what is sized before a window exists.
UINT ScreenDpi();

inline int Scale(int value, UINT dpi) {
  return ScaleToDpi(value, static_cast<int>(dpi));
}
RECT Scale(const RECT& box, UINT dpi);

// A system metric at `dpi`: asked of the system where it can tell one for
// each density, else the screen's scaled from it.
int MetricForDpi(int index, UINT dpi);

// The outer rectangle of a client area at `dpi`: the frame and caption as
// the system draws them there.
RECT OuterForClient(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi);

}  // namespace pirkamero::win
