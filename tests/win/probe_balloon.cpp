// The notification area's balloons: tooltip windows of the balloon style,
// which the tray's own process (not the program) owns. Their title is kept
// only inside the control, so it is asked for with a buffer in that process.
#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <cstdio>

#include "probe.h"
#include "remote_block.h"

namespace winprobe {
namespace {

// The title as TTM_GETTITLE gives it; "-" when it could not be read or the
// control did not answer.
std::wstring TitleOf(HWND balloon) {
  constexpr UINT kChars = 128;
  // The question and the room for its answer, in one block of the tray's
  // process.
  struct TitleAsk {
    TTGETTITLE ask;
    wchar_t title[kChars];
  };
  RemoteBlock block(balloon, sizeof(TitleAsk));
  if (!block.Ok()) return L"-";
  TitleAsk query{};
  query.ask.dwSize = sizeof query.ask;
  query.ask.cch = kChars;
  query.ask.pszTitle = reinterpret_cast<WCHAR*>(block.Address() + offsetof(TitleAsk, title));
  // A control that does not answer TTM_GETTITLE (Wine's) leaves the mark.
  constexpr wchar_t kUnwritten = 0xFFFF;
  query.title[0] = kUnwritten;
  DWORD_PTR result = 0;
  if (!block.Write(query) ||
      !SendMessageTimeoutW(balloon, TTM_GETTITLE, 0, block.Address(), SMTO_ABORTIFHUNG, 2000,
                           &result) ||
      !block.Read(query)) {
    return L"-";
  }
  if (query.title[0] == kUnwritten) return L"-";
  query.title[kChars - 1] = L'\0';
  return query.title;
}

}  // namespace

int Balloons() {
  for (HWND hwnd : TopLevel()) {
    if (ClassOf(hwnd) != TOOLTIPS_CLASSW || !IsWindowVisible(hwnd)) continue;
    if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & TTS_BALLOON)) continue;
    RECT r{};
    GetWindowRect(hwnd, &r);
    std::printf("%p\t%s\t%s\t%ld,%ld,%ld,%ld\n", static_cast<void*>(hwnd),
                Utf8(TitleOf(hwnd)).c_str(), Utf8(TextOf(hwnd)).c_str(), r.left, r.top, r.right,
                r.bottom);
  }
  return 0;
}

}  // namespace winprobe
