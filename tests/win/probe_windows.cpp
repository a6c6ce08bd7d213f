// Texts, classes and the lookup of windows for the probe's commands.
#include <cstdlib>
#include <cwchar>
#include <iterator>

#include "probe.h"

namespace winprobe {
std::string Utf8(const std::wstring& text) {
  // A zero length makes WideCharToMultiByte fail, so empty text returns before the sizing call.
  if (text.empty()) return {};
  // The first call only measures. The length is passed explicitly, so no terminating zero is
  // counted and the string gets exactly n bytes: "é" is one wchar_t but gives n = 2.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t buffer[1024] = {};
  // Sent as a message with a limit, so a hung window costs at most about two seconds. The buffer
  // starts zeroed, so a window that doesn't answer reads as empty text; longer texts are cut at
  // 1023 characters.
  SendMessageTimeoutW(hwnd, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer),
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  return buffer;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetClassNameW(hwnd, buffer, static_cast<int>(std::size(buffer)));
  return buffer;
}

std::vector<HWND> TopLevel() {
  std::vector<HWND> all;
  EnumWindows(
      [](HWND hwnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> all;
  // Walks direct children only, in Z order; a caller that wants deeper levels calls this again on
  // each child.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    all.push_back(child);
  }
  return all;
}

HWND Find(const wchar_t* query) {
  const std::wstring text = query;
  if (text.rfind(L"hwnd:", 0) == 0) {
    // Skips the five characters of "hwnd:" and reads the rest as hexadecimal, so "hwnd:1a" gives
    // handle 0x1a.
    const HWND hwnd = reinterpret_cast<HWND>(std::wcstoull(query + 5, nullptr, 16));
    return IsWindow(hwnd) ? hwnd : nullptr;
  }
  if (text.rfind(L"class:", 0) == 0) {
    const std::wstring wanted = query + 6;
    HWND hidden = nullptr;
    for (HWND hwnd : TopLevel()) {
      if (ClassOf(hwnd) != wanted) continue;
      if (IsWindowVisible(hwnd)) return hwnd;
      // Keeps the first hidden match while the search goes on for a visible one.
      if (!hidden) hidden = hwnd;
    }
    return hidden;
  }
  for (HWND hwnd : TopLevel()) {
    if (TextOf(hwnd) == text) return hwnd;
  }
  return nullptr;
}

}  // namespace winprobe
