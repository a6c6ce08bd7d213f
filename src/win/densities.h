// What the windows are laid out by: the densities of a window's monitor and
// of the notification area, and the frame the system draws around a client
// area. Windows answers these per monitor and changes them while the
// program runs; the tests give their own.
#pragma once

#include "win_api.h"

namespace pirkamero::win {

// Port.
class Densities {
 public:
  virtual ~Densities() = default;
  // The dots per inch of the window's monitor; for no window, the screen's.
  virtual UINT OfWindow(HWND window) = 0;
  // The dots per inch the notification area shows its icons at.
  virtual UINT OfNotificationArea() = 0;
  // The outer rectangle of a client area at `dpi`, with the caption, the
  // frame and the menu bar at the system's present metrics.
  virtual RECT OuterForClient(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi) = 0;
};

// The system's answers.
class SystemDensities final : public Densities {
 public:
  UINT OfWindow(HWND window) override;
  UINT OfNotificationArea() override;
  RECT OuterForClient(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi) override;
};

// Gives `window` the outer size that holds a client area of `width` by
// `height` at `dpi`, then corrects by what the client area came out as (a
// menu bar that wrapped, a frame the system drew otherwise).
void FitClientArea(HWND window, int width, int height, DWORD style, bool menu, DWORD exStyle,
                   UINT dpi, Densities& densities);

// Whether a WM_SETTINGCHANGE changed what the frame is drawn with: the
// non-client metrics (caption, menu, borders, the text size), High
// Contrast.
bool ChangesFrameMetrics(WPARAM wParam, LPARAM lParam);

// Corrects the outer size by the difference between the client area and
// `width` by `height`; nothing when they agree.
void KeepClientSize(HWND window, int width, int height);

}  // namespace pirkamero::win
