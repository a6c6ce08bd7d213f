/*
 * Asks user32 functions looked up at run time for per-density answers, and where one is null turns
 * to older calls that know a single density.
 */
#include "dpi.h"

#include "dyn_calls.h"
#include "handles.h"

namespace pirkamero::win {

UINT ScreenDpi() {
  WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

UINT WindowDpi(HWND window) {
  if (const auto get = dyn::GetUser32().GetDpiForWindow; get && window) {
    // A 0 is the call's failure answer, so it falls through to the screen's density.
    if (const UINT dpi = get(window); dpi > 0) return dpi;
  }
  return ScreenDpi();
}

RECT Scale(const RECT& box, UINT dpi) {
  const Rect scaled =
      ScaleToDpi(Rect{box.left, box.top, box.right, box.bottom}, static_cast<int>(dpi));
  return {scaled.left, scaled.top, scaled.right, scaled.bottom};
}

int MetricForDpi(int index, UINT dpi) {
  if (const auto get = dyn::GetUser32().GetSystemMetricsForDpi) return get(index, dpi);
  // Without it the metrics are the screen's, at the screen's density.
  const UINT screen = ScreenDpi();
  const int metric = GetSystemMetrics(index);
  // On a 96 dpi screen, a metric of 16 asked for at 144 gives 16 * 144 / 96 = 24.
  return screen == dpi ? metric : MulDiv(metric, static_cast<int>(dpi), static_cast<int>(screen));
}

RECT OuterForClient(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
  if (const auto adjust = dyn::GetUser32().AdjustWindowRectExForDpi) {
    if (adjust(&client, style, menu, exStyle, dpi)) return client;
  }
  // Takes no density, so `dpi` has no effect here.
  AdjustWindowRectEx(&client, style, menu, exStyle);
  return client;
}

}  // namespace pirkamero::win
