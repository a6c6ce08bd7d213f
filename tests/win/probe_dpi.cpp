// The density a window is drawn at, whether its buttons' texts fit, and a
// density change sent as a move to another monitor would send it. Neither
// BCM_GETIDEALSIZE nor WM_DPICHANGED is among the messages Wine marshals
// across processes (win32u's pack_message), nor is either on Windows: the
// receiver reads and writes lParam as an address of its own, so it is given
// a RemoteBlock.
#include "probe.h"

#include <commctrl.h>

#include <cstdio>

#include "remote_block.h"

namespace winprobe {
namespace {

constexpr UINT kAnswerMs = 5000;

}  // namespace

int Dpi(HWND window) {
  const HDC screen = GetDC(nullptr);
  const int logPixels = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const DPI_AWARENESS awareness =
      GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window));
  std::printf("window=%u system=%u logpixels=%d awareness=%d\n", GetDpiForWindow(window),
              GetDpiForSystem(), logPixels, static_cast<int>(awareness));
  return 0;
}

// Each button's text, client width, the width it asks for, and 1 when that
// fits. The control fills in a width only where cx is 0 on the way in.
int Fits(HWND window) {
  RemoteBlock block(window, sizeof(SIZE));
  if (!block.Ok()) return 1;
  int status = 0;
  for (HWND child : Children(window)) {
    if (ClassOf(child) != L"Button") continue;
    RECT client{};
    GetClientRect(child, &client);
    SIZE ideal{0, 0};
    LRESULT answered = 0;
    if (!block.Write(ideal) ||
        !SendMessageTimeoutW(child, BCM_GETIDEALSIZE, 0, block.Address(), SMTO_ABORTIFHUNG,
                             kAnswerMs, reinterpret_cast<PDWORD_PTR>(&answered)) ||
        !answered || !block.Read(ideal)) {
      status = 1;
      continue;
    }
    std::printf("%s\t%ld\t%ld\t%d\n", Utf8(TextOf(child)).c_str(), client.right, ideal.cx,
                ideal.cx <= client.right ? 1 : 0);
  }
  return status;
}

// As the system sends it when the window reaches a monitor of another
// density: both axes' density in wParam, the suggested outer rectangle in
// screen coordinates behind lParam.
int DpiChanged(HWND window, UINT dpi, const RECT& suggested) {
  RemoteBlock block(window, sizeof(RECT));
  if (!block.Ok() || !block.Write(suggested)) return 1;
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), block.Address(),
                             SMTO_ABORTIFHUNG, kAnswerMs, &result)
             ? 0
             : 1;
}

}  // namespace winprobe
