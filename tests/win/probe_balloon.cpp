// The notification area's balloons: tooltip windows of the balloon style,
// which the tray's own process (not the program) owns. Their title is kept
// only inside the control, so it is asked for with a buffer in that process.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <memory>

#include "probe.h"

namespace winprobe {
namespace {

struct ProcessCloser {
  void operator()(HANDLE process) const {
    if (process) CloseHandle(process);
  }
};
using OwnedProcess = std::unique_ptr<void, ProcessCloser>;

// Memory in another process, released with it.
class RemoteBlock {
 public:
  RemoteBlock(HANDLE process, SIZE_T size)
      : process_(process),
        at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  ~RemoteBlock() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  char* At() const { return static_cast<char*>(at_); }

 private:
  HANDLE process_;
  void* at_;
};

// The title as TTM_GETTITLE gives it; "-" when it could not be read or the
// control did not answer.
std::wstring TitleOf(HWND balloon) {
  DWORD pid = 0;
  GetWindowThreadProcessId(balloon, &pid);
  const OwnedProcess process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
  if (!process) return L"-";
  constexpr UINT kChars = 128;
  const RemoteBlock block(process.get(), sizeof(TTGETTITLE) + kChars * sizeof(wchar_t));
  if (!block.At()) return L"-";
  TTGETTITLE ask{};
  ask.dwSize = sizeof ask;
  ask.cch = kChars;
  ask.pszTitle = reinterpret_cast<WCHAR*>(block.At() + sizeof ask);
  // A control that does not answer TTM_GETTITLE (Wine's) leaves the mark.
  constexpr wchar_t kUnwritten = 0xFFFF;
  wchar_t title[kChars] = {kUnwritten};
  if (!WriteProcessMemory(process.get(), block.At(), &ask, sizeof ask, nullptr) ||
      !WriteProcessMemory(process.get(), ask.pszTitle, title, sizeof title, nullptr)) {
    return L"-";
  }
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(balloon, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(block.At()),
                           SMTO_ABORTIFHUNG, 2000, &result) ||
      !ReadProcessMemory(process.get(), ask.pszTitle, title, sizeof title, nullptr)) {
    return L"-";
  }
  if (title[0] == kUnwritten) return L"-";
  title[kChars - 1] = L'\0';
  return title;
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
