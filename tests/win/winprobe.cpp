// Reads windows from outside the program under test, for the end-to-end
// scenarios: what xdotool cannot see (message box texts, check boxes,
// enabled state, layered opacity).
//
// WINDOW is a top-level window's title, "class:NAME" for the first visible
// one of that class (the first hidden one when none is visible), or
// "hwnd:HEX" for the window with that handle (as `list` prints it).
//
//   winprobe list                  every top-level window, one a line
//   winprobe processes             id and program file of every process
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
//                                  pixels, drawn and expected, over all of them
//   winprobe acc WINDOW            what a screen reader gets from oleacc for
//                                  the client area: one line for it, then one
//                                  for each child, indented by depth, as
//                                  ROLE|NAME|VALUE (the role's English text;
//                                  "-" where the answer fails)
//   winprobe valueevents WINDOW MS "hooked" once listening, then the
//                                  value-change events the window's process
//                                  raises for the window in MS milliseconds:
//                                  one line each, the object and child id
//
// A window with no controls yet (the program's main window builds them at
// its first showing) is asked for them before its controls are read or
// driven, without being shown.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t buffer[1024] = {};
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
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    all.push_back(child);
  }
  return all;
}

HWND Find(const wchar_t* query) {
  const std::wstring text = query;
  if (text.rfind(L"hwnd:", 0) == 0) {
    const HWND hwnd = reinterpret_cast<HWND>(std::wcstoull(query + 5, nullptr, 16));
    return IsWindow(hwnd) ? hwnd : nullptr;
  }
  if (text.rfind(L"class:", 0) == 0) {
    const std::wstring wanted = query + 6;
    HWND hidden = nullptr;
    for (HWND hwnd : TopLevel()) {
      if (ClassOf(hwnd) != wanted) continue;
      if (IsWindowVisible(hwnd)) return hwnd;
      if (!hidden) hidden = hwnd;
    }
    return hidden;
  }
  for (HWND hwnd : TopLevel()) {
    if (TextOf(hwnd) == text) return hwnd;
  }
  return nullptr;
}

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

// A bitmap of W x H compatible with the screen, selected into a memory DC
// for drawing; released with it.
class Canvas {
 public:
  Canvas(int w, int h)
      : w_(w),
        h_(h),
        screen_(GetDC(nullptr)),
        memory_(CreateCompatibleDC(screen_)),
        bitmap_(CreateCompatibleBitmap(screen_, w, h)),
        old_(SelectObject(memory_, bitmap_)) {}
  ~Canvas() {
    SelectObject(memory_, old_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
    ReleaseDC(nullptr, screen_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Screen() const { return screen_; }
  HDC Dc() const { return memory_; }

  // 32-bit pixels, top row first.
  std::vector<std::uint32_t> Pixels() const {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w_;
    info.bmiHeader.biHeight = -h_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_));
    // The bitmap must not be selected into a DC while its bits are read.
    SelectObject(memory_, old_);
    GetDIBits(memory_, bitmap_, 0, static_cast<UINT>(h_), pixels.data(), &info, DIB_RGB_COLORS);
    SelectObject(memory_, bitmap_);
    return pixels;
  }

 private:
  int w_;
  int h_;
  HDC screen_;
  HDC memory_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// The screen's pixels in a box; GDI reads them from the X server.
std::vector<std::uint32_t> ScreenBox(POINT origin, int w, int h) {
  const Canvas canvas(w, h);
  BitBlt(canvas.Dc(), 0, 0, w, h, canvas.Screen(), origin.x, origin.y, SRCCOPY);
  return canvas.Pixels();
}

// TEXT drawn white on black as a label draws it: one line, centred, at the top.
std::vector<std::uint32_t> Rendered(const wchar_t* face, int w, int h, int px, bool bold,
                                    const std::wstring& text) {
  const Canvas canvas(w, h);
  RECT box{0, 0, w, h};
  FillRect(canvas.Dc(), &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HFONT font = CreateFontW(-px, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           VARIABLE_PITCH | FF_SWISS, face);
  HGDIOBJ oldFont = SelectObject(canvas.Dc(), font);
  SetTextColor(canvas.Dc(), RGB(255, 255, 255));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  DrawTextW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &box,
            DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(canvas.Dc(), oldFont);
  DeleteObject(font);
  return canvas.Pixels();
}

int Channel(std::uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// The colour most pixels have: the ground the text is drawn on.
std::uint32_t Ground(const std::vector<std::uint32_t>& pixels) {
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t pixel : pixels) ++counts[pixel & 0xFFFFFF];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

int TextMatch(HWND window, int x, int y, int w, int h, int px, bool bold, std::uint32_t rgb,
              const std::wstring& text) {
  if (w <= 0 || h <= 0) return 2;
  POINT origin{x, y};
  ClientToScreen(window, &origin);
  const auto shown = ScreenBox(origin, w, h);
  const std::uint32_t ground = Ground(shown);
  // A letter's pixel covers at least a quarter of the way from the ground
  // to the text's colour (smoothed edges count as far as they are inked).
  std::vector<bool> have(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    long along = 0;
    long span = 0;
    for (int shift : {0, 8, 16}) {
      const long toText = Channel(rgb, shift) - Channel(ground, shift);
      along += toText * (Channel(shown[i], shift) - Channel(ground, shift));
      span += toText * toText;
    }
    have[i] = span > 0 && along * 4 >= span;
  }
  const bool dump = std::getenv("WINPROBE_DUMP") != nullptr;
  int best = 0;
  std::wstring bestFace;
  for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma"}) {
    const auto expected = Rendered(face, w, h, px, bold, text);
    int both = 0;
    int either = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const bool want = Channel(expected[i], 8) >= 64;
      both += want && have[i];
      either += want || have[i];
      if (dump) {
        std::fputc(want ? (have[i] ? '#' : '-') : (have[i] ? '+' : '.'), stderr);
        if ((i + 1) % static_cast<std::size_t>(w) == 0) std::fputc('\n', stderr);
      }
    }
    const int score = either ? both * 100 / either : 0;
    if (dump) std::fprintf(stderr, "%s: %d\n", Utf8(face).c_str(), score);
    if (score > best) {
      best = score;
      bestFace = face;
    }
  }
  std::printf("%d\t%s\n", best, Utf8(bestFace).c_str());
  return 0;
}

// A font of the given description selected into a screen DC while it lives.
class ScreenFont {
 public:
  explicit ScreenFont(const LOGFONTW& description)
      : dc_(GetDC(nullptr)),
        font_(CreateFontIndirectW(&description)),
        old_(SelectObject(dc_, font_)) {}
  ~ScreenFont() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    ReleaseDC(nullptr, dc_);
  }
  ScreenFont(const ScreenFont&) = delete;
  ScreenFont& operator=(const ScreenFont&) = delete;

  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// The font a control draws with. A font handle of another process may not
// be readable here; a message box's texts then use the system's message font.
LOGFONTW FontOf(HWND control) {
  LOGFONTW description{};
  DWORD_PTR font = 0;
  if (SendMessageTimeoutW(control, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 2000, &font) && font &&
      GetObjectW(reinterpret_cast<HFONT>(font), sizeof description, &description)) {
    return description;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMessageFont;
}

// What a static control's layout makes of its text: the lines it breaks it
// into at its width, and whether they fit in its box.
int Lines(HWND window) {
  for (HWND child : Children(window)) {
    if (ClassOf(child) != L"Static") continue;
    const std::wstring text = TextOf(child);
    if (text.empty()) continue;
    RECT box{};
    GetClientRect(child, &box);
    const ScreenFont font(FontOf(child));
    TEXTMETRICW metrics{};
    GetTextMetricsW(font.Dc(), &metrics);
    const bool noPrefix = (GetWindowLongPtrW(child, GWL_STYLE) & SS_NOPREFIX) != 0;
    RECT laid{0, 0, box.right, 0};
    DrawTextW(font.Dc(), text.c_str(), static_cast<int>(text.size()), &laid,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | (noPrefix ? DT_NOPREFIX : 0));
    const int height = metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : 1;
    const int lines = (laid.bottom + height / 2) / height;
    const bool fits = laid.bottom <= box.bottom && laid.right <= box.right;
    std::printf("%d\t%d\t%s\n", lines, fits ? 1 : 0, Utf8(text).c_str());
  }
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
    std::printf("%p\t%s\t%s\tvisible=%d\tenabled=%d\t%ld,%ld,%ld,%ld\n", static_cast<void*>(hwnd),
                Utf8(ClassOf(hwnd)).c_str(), Utf8(TextOf(hwnd)).c_str(),
                IsWindowVisible(hwnd) ? 1 : 0, IsWindowEnabled(hwnd) ? 1 : 0, r.left, r.top,
                r.right, r.bottom);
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

// A COM pointer released when it goes.
template <class T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  T** Out() { return &p_; }

 private:
  T* p_ = nullptr;
};

struct Variant {
  VARIANT v;
  Variant() { VariantInit(&v); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v); }
};

std::string Answer(HRESULT hr, BSTR text) {
  std::string out = hr == S_OK && text ? Utf8(std::wstring(text, SysStringLen(text))) : "-";
  SysFreeString(text);
  return out;
}

void PrintAccessible(IAccessible* object, LONG childId, int depth) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = childId;
  std::string role = "-";
  Variant roleValue;
  if (object->get_accRole(self, &roleValue.v) == S_OK && roleValue.v.vt == VT_I4) {
    wchar_t text[128] = {};
    GetRoleTextW(static_cast<DWORD>(roleValue.v.lVal), text, std::size(text));
    role = Utf8(text);
  }
  BSTR name = nullptr;
  const HRESULT nameResult = object->get_accName(self, &name);
  BSTR value = nullptr;
  const HRESULT valueResult = object->get_accValue(self, &value);
  std::printf("%*s%s|%s|%s\n", depth * 2, "", role.c_str(), Answer(nameResult, name).c_str(),
              Answer(valueResult, value).c_str());
  if (childId != CHILDID_SELF || depth > 2) return;
  LONG count = 0;
  if (object->get_accChildCount(&count) != S_OK || count <= 0) return;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  LONG obtained = 0;
  if (FAILED(AccessibleChildren(object, 0, count, children.data(), &obtained))) return;
  for (LONG i = 0; i < obtained; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (child.vt == VT_I4) {
      PrintAccessible(object, child.lVal, depth + 1);
    } else if (child.vt == VT_DISPATCH && child.pdispVal) {
      Com<IAccessible> inner;
      if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                   reinterpret_cast<void**>(inner.Out())))) {
        PrintAccessible(inner.Get(), CHILDID_SELF, depth + 1);
      }
    }
    VariantClear(&child);
  }
}

int Accessible(HWND window) {
  Com<IAccessible> client;
  const HRESULT hr =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(client.Out()));
  if (FAILED(hr) || !client.Get()) {
    std::fprintf(stderr, "winprobe: no accessible object (0x%08lx)\n", static_cast<long>(hr));
    return 1;
  }
  PrintAccessible(client.Get(), CHILDID_SELF, 0);
  return 0;
}

HWND watched = nullptr;

void CALLBACK OnValueChange(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD,
                            DWORD) {
  if (hwnd == watched) std::printf("%ld %ld\n", object, child);
}

int ValueEvents(HWND window, UINT ms) {
  watched = window;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, OnValueChange,
                      process, 0, WINEVENT_OUTOFCONTEXT);
  if (!hook) return 1;
  std::printf("hooked\n");  // events from here on are seen
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + ms;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  UnhookWinEvent(hook);
  std::fflush(stdout);
  return 0;
}

}  // namespace

// Wide arguments: titles and texts are Hungarian.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"list") return List();
  if (command == L"processes") return Processes();
  if (argc < 3) return 2;
  const HWND window = Find(argv[2]);
  if (!window) {
    std::fprintf(stderr, "winprobe: no window named %s\n", Utf8(argv[2]).c_str());
    return 1;
  }
  for (const wchar_t* reads : {L"texts", L"children", L"check", L"press", L"key", L"slider"}) {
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
  if (command == L"lines") return Lines(window);
  if (command == L"classes") return Classes(window);
  if (command == L"form") return Form(window);
  if (command == L"slider" && argc >= 5) {
    return Slider(window, _wtoi(argv[3]), _wtoi(argv[4]));
  }
  if (command == L"textmatch" && argc >= 11) {
    return TextMatch(window, _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), _wtoi(argv[6]),
                     _wtoi(argv[7]), _wtoi(argv[8]) != 0,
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
