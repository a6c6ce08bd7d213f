// The floor of a Win32 tray program: one hidden window, one icon, one
// timer, nothing else. Baseline of the Windows footprint benchmark. With
// "--read-counters" after the interval each tick also reads the memory
// counters (GlobalMemoryStatusEx), the one thing a memory monitor cannot
// leave out: the benchmark reports it beside the floor, for reference.
// windows.h first: shellapi.h needs its types.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace {

constexpr UINT kCallback = WM_APP + 1;
bool readCounters = false;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      if (readCounters) {
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        GlobalMemoryStatusEx(&status);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  UINT interval = 200;
  if (commandLine && *commandLine) {
    wchar_t* rest = nullptr;
    interval = static_cast<UINT>(std::wcstoul(commandLine, &rest, 10));
    readCounters = rest && std::wcsstr(rest, L"--read-counters") != nullptr;
  }

  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"TrayFloor";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 200, 100, nullptr, nullptr, instance, nullptr);

  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof(nid);
  nid.hWnd = hwnd;
  nid.uID = 1;
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = kCallback;
  nid.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  wcscpy(nid.szTip, L"floor");
  Shell_NotifyIconW(NIM_ADD, &nid);
  SetTimer(hwnd, 1, interval, nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  Shell_NotifyIconW(NIM_DELETE, &nid);
  return 0;
}
