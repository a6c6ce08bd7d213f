/*
 * Supplies densities from the system and keeps a window's client area at a wanted size when
 * density or frame metrics change. FitClientArea sets the calculated outer size, then
 * KeepClientSize measures the real client area and corrects what is left.
 */
#include "densities.h"

#include "dpi.h"
#include "dyn_calls.h"

namespace pirkamero::win {

UINT SystemDensities::OfWindow(HWND window) {
  return WindowDpi(window);
}

UINT SystemDensities::OfNotificationArea() {
  // The shell draws the icons at its taskbar's monitor's density, which
  // follows a change of scale without a new sign-in; the screen's stays as
  // it was at sign-in.
  const auto get = dyn::GetShcore().GetDpiForMonitor;
  // Without the function, the taskbar or a usable answer, the screen's density serves.
  const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (get && taskbar) {
    UINT x = 0, y = 0;
    const HMONITOR monitor = MonitorFromWindow(taskbar, MONITOR_DEFAULTTOPRIMARY);
    if (SUCCEEDED(get(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && y > 0) return y;
  }
  return ScreenDpi();
}

RECT SystemDensities::OuterForClient(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
  return win::OuterForClient(client, style, menu, exStyle, dpi);
}

bool ChangesFrameMetrics(WPARAM wParam, LPARAM lParam) {
  if (wParam == SPI_SETNONCLIENTMETRICS || wParam == SPI_SETHIGHCONTRAST) return true;
  // Some senders name only the registry section they changed.
  const auto* section = reinterpret_cast<const wchar_t*>(lParam);
  // lParam is read as text only when wParam is 0, and may be null; the comparison ignores case.
  return wParam == 0 && section && lstrcmpiW(section, L"WindowMetrics") == 0;
}

void KeepClientSize(HWND window, int width, int height) {
  RECT client{};
  GetClientRect(window, &client);
  if (client.bottom == height && client.right == width) return;
  RECT outer{};
  GetWindowRect(window, &outer);
  // Adds the client area's shortfall to the outer size: outer 416, client 390 and wanted 400 give
  // 426.
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + width - client.right,
               outer.bottom - outer.top + height - client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FitClientArea(HWND window, int width, int height, DWORD style, bool menu, DWORD exStyle,
                   UINT dpi, Densities& densities) {
  const RECT wanted = densities.OuterForClient({0, 0, width, height}, style, menu, exStyle, dpi);
  RECT outer{};
  GetWindowRect(window, &outer);
  const int outerWidth = wanted.right - wanted.left;
  const int outerHeight = wanted.bottom - wanted.top;
  // Resized only on a difference, sparing the window needless size messages.
  if (outer.right - outer.left != outerWidth || outer.bottom - outer.top != outerHeight) {
    SetWindowPos(window, nullptr, 0, 0, outerWidth, outerHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The calculated frame can differ from the one the window really has, so the result is measured.
  KeepClientSize(window, width, height);
}

}  // namespace pirkamero::win
