// Reads windows from outside the program under test, for the end-to-end
// scenarios: what xdotool cannot see (message box texts, check boxes,
// enabled state, layered opacity).
//
// WINDOW is a top-level window's title, "class:NAME" for the first visible
// one of that class (the first hidden one when none is visible), or
// "hwnd:HEX" for the window with that handle (as `list` prints it).
//
//   winprobe list                  every top-level window, one a line:
//                                  handle, class, title, visible=, enabled=,
//                                  left,top,right,bottom and pid= (the id of
//                                  its process)
//   winprobe processes             id and program file of every process
//   winprobe balloons              every visible balloon (the notification
//                                  area's): handle, title, text, and left,
//                                  top, right, bottom; "-" for a title that
//                                  could not be read
//   winprobe texts WINDOW          class and text of each child window
//   winprobe rect WINDOW           left top right bottom
//   winprobe client WINDOW         screen left and top of the client area
//   winprobe check WINDOW TEXT     1 when the check box with that text is ticked
//   winprobe enabled WINDOW        1 or 0
//   winprobe alpha WINDOW          the layered window's opacity
//   winprobe press WINDOW TEXT     clicks the child button with that text
//   winprobe key WINDOW X Y VK     presses and releases the virtual key VK
//                                  (decimal) on the child at client point X Y
//   winprobe focus WINDOW          class, text and client box of the control
//                                  that has the keyboard focus in its thread
//   winprobe children WINDOW       class, text and client box of each child
//   winprobe classes WINDOW        every window of WINDOW's process, top-level
//                                  and child, one a line: its class, and 1
//                                  when it answers a message (else 0)
//   winprobe lines WINDOW          for each static text child: how many lines
//                                  its text takes as the control lays it out
//                                  (its font, its width, word breaks), 1 when
//                                  they fit in its box (else 0), and its text
//   winprobe slider WINDOW X Y     position, range, page and line size, thumb
//                                  length, tick count and tooltip flag of the
//                                  slider at client point X Y
//   winprobe form WINDOW           client size, styles and the work area of
//                                  its monitor
//   winprobe textmatch WINDOW X Y W H PX BOLD RRGGBB TEXT
//                                  how well (0 to 100) the screen's pixels in
//                                  the client box X Y W H show TEXT centred at
//                                  the top of the box in colour RRGGBB, in a
//                                  sans-serif face PX pixels high (bold when
//                                  BOLD is 1): the shared part of the letters'
//                                  pixels, drawn and expected, over all of them.
//                                  PX written "N-": N pixels or, where TEXT is
//                                  wider than W there, the largest height down
//                                  to 8 at which it is not, as a label that
//                                  fits its text draws it; printed as the
//                                  share, the face that matched best and the
//                                  letters' height it was drawn at
//   winprobe acc WINDOW            what a screen reader gets from oleacc for
//                                  the client area: one line for it, then one
//                                  for each child, indented by depth, as
//                                  ROLE|NAME|VALUE (the role's English text;
//                                  "-" where the answer fails)
//   winprobe accboxes WINDOW       each child of the client area's accessible
//                                  object as ROLE|NAME|left top right bottom,
//                                  its location in client coordinates ("-"
//                                  where it has none)
//   winprobe dpi WINDOW            the window's density, the system's, the
//                                  screen's LOGPIXELSY and the window's DPI
//                                  awareness (0 unaware, 1 system, 2 per
//                                  monitor)
//   winprobe fits WINDOW           for each button and check box: its text,
//                                  client width, the width it asks for
//                                  (BCM_GETIDEALSIZE) and 1 when that fits
//   winprobe dpichanged WINDOW DPI LEFT TOP RIGHT BOTTOM
//                                  sends WM_DPICHANGED as a move to a monitor
//                                  of DPI would, with that suggested outer
//                                  rectangle (screen coordinates)
//   winprobe post WINDOW MSG WPARAM LPARAM
//                                  posts the message (numbers in decimal), as
//                                  the shell posts an icon's callback
//   winprobe answers WINDOW        how long the window's thread takes to
//                                  answer a sent WM_NULL ("N ms"), 1 when it
//                                  does not within 5 s
//   winprobe settingchange WINDOW [AREA]
//                                  sends WM_SETTINGCHANGE as a change of the
//                                  system's settings would: AREA ("intl",
//                                  "WindowMetrics"...) as its text, none
//                                  without
//   winprobe valueevents WINDOW MS "hooked" once listening, then the
//                                  value-change events the window's process
//                                  raises for the window in MS milliseconds:
//                                  one line each, the object and child id
//
// The probe is aware of each monitor's density, so that every position and
// size it reads or gives is in the screen's own pixels whatever the density
// (an unaware process would be given them scaled to 96 dots per inch).
//
// A window with no controls yet (the program's main window builds them at
// its first showing) is asked for them before its controls are read or
// driven, without being shown.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "probe.h"

namespace winprobe {
namespace {

// The program's main window builds its controls, hidden, on this request.
void AskForControls(HWND window) {
  if (GetWindow(window, GW_CHILD)) return;
  const UINT request = RegisterWindowMessageW(L"PirkameroBuildView");
  if (request) SendMessageTimeoutW(window, request, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
}

void ListChildren(HWND parent, int depth) {
  for (HWND child : Children(parent)) {
    RECT r{};
    GetWindowRect(child, &r);
    std::printf("%*schild %p\t%s\tvisible=%d\t%ld,%ld,%ld,%ld\n", depth * 2, "",
                static_cast<void*>(child), Utf8(ClassOf(child)).c_str(),
                IsWindowVisible(child) ? 1 : 0, r.left, r.top, r.right, r.bottom);
    ListChildren(child, depth + 1);
  }
}

// "left top width height" of a child in its parent's client area.
void PrintClientBox(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  std::printf("%ld %ld %ld %ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int Focus(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return 1;
  if (!info.hwndFocus) {
    std::printf("none\n");
    return 0;
  }
  std::printf("%s\t%s\t", Utf8(ClassOf(info.hwndFocus)).c_str(),
              Utf8(TextOf(info.hwndFocus)).c_str());
  PrintClientBox(info.hwndFocus);
  std::printf("\n");
  return 0;
}

int Slider(HWND window, int x, int y) {
  const HWND slider = ChildWindowFromPointEx(window, POINT{x, y}, CWP_SKIPINVISIBLE);
  if (!slider || ClassOf(slider) != TRACKBAR_CLASSW) return 1;
  auto get = [slider](UINT message) { return SendMessageW(slider, message, 0, 0); };
  const LONG_PTR style = GetWindowLongPtrW(slider, GWL_STYLE);
  std::printf("pos=%d min=%d max=%d page=%d line=%d thumb=%d tics=%d tooltips=%d\n",
              static_cast<int>(get(TBM_GETPOS)), static_cast<int>(get(TBM_GETRANGEMIN)),
              static_cast<int>(get(TBM_GETRANGEMAX)), static_cast<int>(get(TBM_GETPAGESIZE)),
              static_cast<int>(get(TBM_GETLINESIZE)), static_cast<int>(get(TBM_GETTHUMBLENGTH)),
              static_cast<int>(get(TBM_GETNUMTICS)), (style & TBS_TOOLTIPS) ? 1 : 0);
  return 0;
}

int Form(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  std::printf("client=%ldx%ld style=%#lx exstyle=%#lx workarea=%ld,%ld,%ld,%ld\n", client.right,
              client.bottom, static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
              static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)), work.left,
              work.top, work.right, work.bottom);
  return 0;
}

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// Which programs run, as Windows names them: by their full path, whatever
// the host's process table shows of them.
int Processes() {
  const OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (snapshot.get() == INVALID_HANDLE_VALUE) return 1;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    std::wstring path = entry.szExeFile;
    const OwnedHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    wchar_t buffer[MAX_PATH * 2] = {};
    DWORD size = static_cast<DWORD>(std::size(buffer));
    if (process && QueryFullProcessImageNameW(process.get(), 0, buffer, &size)) {
      path.assign(buffer, size);
    }
    std::printf("%lu\t%s\n", static_cast<unsigned long>(entry.th32ProcessID), Utf8(path).c_str());
  }
  return 0;
}

int List() {
  for (HWND hwnd : TopLevel()) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    std::printf("%p\t%s\t%s\tvisible=%d\tenabled=%d\t%ld,%ld,%ld,%ld\tpid=%lu\n",
                static_cast<void*>(hwnd), Utf8(ClassOf(hwnd)).c_str(), Utf8(TextOf(hwnd)).c_str(),
                IsWindowVisible(hwnd) ? 1 : 0, IsWindowEnabled(hwnd) ? 1 : 0, r.left, r.top,
                r.right, r.bottom, static_cast<unsigned long>(pid));
    // Inside a tray host's windows: the docked icons, as Wine places them.
    if (ClassOf(hwnd) == L"__wine_x11_foreign_window") ListChildren(hwnd, 1);
  }
  return 0;
}

// Every window of a process, and whether its window procedure still
// answers: one that outlived the library of its class would not.
int Classes(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  std::vector<HWND> all;
  for (HWND hwnd : TopLevel()) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == pid) all.push_back(hwnd);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (HWND child : Children(all[i])) all.push_back(child);
  }
  for (HWND hwnd : all) {
    const bool answers =
        SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr) != 0;
    std::printf("%s\t%d\n", Utf8(ClassOf(hwnd)).c_str(), answers ? 1 : 0);
  }
  return 0;
}

}  // namespace
}  // namespace winprobe

using namespace winprobe;

// Wide arguments: titles and texts are Hungarian.
int wmain(int argc, wchar_t** argv) {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"list") return List();
  if (command == L"processes") return Processes();
  if (command == L"balloons") return Balloons();
  if (argc < 3) return 2;
  const HWND window = Find(argv[2]);
  if (!window) {
    std::fprintf(stderr, "winprobe: no window named %s\n", Utf8(argv[2]).c_str());
    return 1;
  }
  for (const wchar_t* reads :
       {L"texts", L"children", L"check", L"press", L"key", L"slider", L"fits"}) {
    if (command == reads) AskForControls(window);
  }
  if (command == L"texts") {
    for (HWND child : Children(window)) {
      std::printf("%s\t%s\n", Utf8(ClassOf(child)).c_str(), Utf8(TextOf(child)).c_str());
    }
    return 0;
  }
  if (command == L"focus") return Focus(window);
  if (command == L"valueevents" && argc >= 4) {
    return ValueEvents(window, static_cast<UINT>(_wtoi(argv[3])));
  }
  if (command == L"acc") {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status = Accessible(window);
    CoUninitialize();
    return status;
  }
  if (command == L"accboxes") {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status = AccessibleBoxes(window);
    CoUninitialize();
    return status;
  }
  if (command == L"dpi") return Dpi(window);
  if (command == L"fits") return Fits(window);
  if (command == L"dpichanged" && argc >= 8) {
    const RECT suggested{_wtoi(argv[4]), _wtoi(argv[5]), _wtoi(argv[6]), _wtoi(argv[7])};
    return DpiChanged(window, static_cast<UINT>(_wtoi(argv[3])), suggested);
  }
  if (command == L"post" && argc >= 6) {
    return PostMessageW(window, static_cast<UINT>(_wtoi(argv[3])),
                        static_cast<WPARAM>(_wtoi(argv[4])), static_cast<LPARAM>(_wtoi(argv[5])))
               ? 0
               : 1;
  }
  if (command == L"answers") {
    const ULONGLONG began = GetTickCount64();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) {
      std::printf("no answer in %llu ms\n", GetTickCount64() - began);
      return 1;
    }
    std::printf("%llu ms\n", GetTickCount64() - began);
    return 0;
  }
  if (command == L"settingchange") {
    DWORD_PTR result = 0;
    const LPARAM area = argc >= 4 ? reinterpret_cast<LPARAM>(argv[3]) : 0;
    return SendMessageTimeoutW(window, WM_SETTINGCHANGE, 0, area, SMTO_ABORTIFHUNG, 5000, &result)
               ? 0
               : 1;
  }
  if (command == L"lines") return Lines(window);
  if (command == L"classes") return Classes(window);
  if (command == L"form") return Form(window);
  if (command == L"slider" && argc >= 5) {
    return Slider(window, _wtoi(argv[3]), _wtoi(argv[4]));
  }
  if (command == L"textmatch" && argc >= 11) {
    return TextMatch(window, _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), _wtoi(argv[6]),
                     _wtoi(argv[7]), std::wcschr(argv[7], L'-') != nullptr, _wtoi(argv[8]) != 0,
                     static_cast<std::uint32_t>(std::wcstoul(argv[9], nullptr, 16)), argv[10]);
  }
  if (command == L"children") {
    for (HWND child : Children(window)) {
      std::printf("%s\t%s\t", Utf8(ClassOf(child)).c_str(), Utf8(TextOf(child)).c_str());
      PrintClientBox(child);
      std::printf("\n");
    }
    return 0;
  }
  if (command == L"rect") {
    RECT r{};
    GetWindowRect(window, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  // Moves a window, shown or hidden, as the shell would leave it.
  if (command == L"move" && argc >= 5) {
    return SetWindowPos(window, nullptr, _wtoi(argv[3]), _wtoi(argv[4]), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (command == L"client") {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("%ld %ld\n", origin.x, origin.y);
    return 0;
  }
  if (command == L"press" && argc >= 4) {
    const std::wstring wanted = argv[3];
    for (HWND child : Children(window)) {
      if (ClassOf(child) == L"Button" && TextOf(child) == wanted) {
        PostMessageW(child, BM_CLICK, 0, 0);
        return 0;
      }
    }
    return 1;
  }
  if (command == L"key" && argc >= 6) {
    const HWND child =
        ChildWindowFromPointEx(window, POINT{_wtoi(argv[3]), _wtoi(argv[4])}, CWP_SKIPINVISIBLE);
    if (!child || child == window) return 1;
    const WPARAM key = static_cast<WPARAM>(_wtoi(argv[5]));
    PostMessageW(child, WM_KEYDOWN, key, 1);
    PostMessageW(child, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
    return 0;
  }
  if (command == L"enabled") {
    std::printf("%d\n", IsWindowEnabled(window) ? 1 : 0);
    return 0;
  }
  if (command == L"alpha") {
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags)) return 1;
    std::printf("%u\n", alpha);
    return 0;
  }
  if (command == L"check" && argc >= 4) {
    const std::wstring wanted = argv[3];
    for (HWND child : Children(window)) {
      if (ClassOf(child) == L"Button" && TextOf(child) == wanted) {
        std::printf("%d\n", SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
      }
    }
    return 1;
  }
  return 2;
}
