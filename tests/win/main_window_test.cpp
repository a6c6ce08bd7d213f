// The main window driven through its messages, with its ports faked: what a
// tick shows, logging from the box and the menu, the autostart box, the
// tray icon, and what the window does when Windows changes the density or
// the frame's metrics under it, which Wine does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com_helpers.h"
#include "dyn_calls.h"
#include "fakes.h"
#include "form.h"
#include "log_file_win.h"
#include "main_window.h"
#include "main_window_ids.h"
#include "temp_dir.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

using pirkamero::testing::FakeAutostartStore;
using pirkamero::testing::FakeCounters;
using pirkamero::testing::FakeErrorReport;
using pirkamero::testing::FakeLogFile;
using pirkamero::testing::FixedClock;
using pirkamero::testing::kMB;

// Densities as Windows would give them; the frame is the system's with
// `extraFrameHeight` pixels more of caption and menu bar.
class FakeDensities final : public Densities {
 public:
  UINT window = 96;
  UINT tray = 96;
  int extraFrameHeight = 0;

  UINT OfWindow(HWND) override { return window; }
  UINT OfNotificationArea() override { return tray; }
  RECT OuterForClient(RECT client, DWORD style, bool menu, DWORD exStyle, UINT) override {
    AdjustWindowRectEx(&client, style, menu, exStyle);
    client.bottom += extraFrameHeight;
    return client;
  }
};

// What the notification area was sent.
struct FakeTray {
  struct Sent {
    DWORD message;
    HICON icon;
    std::wstring tip;
    UINT flags;
    HWND window;
    UINT id;
    std::wstring infoTitle;
    std::wstring info;
    DWORD infoFlags;
  };
  static inline std::vector<Sent> sent;
  static inline BOOL answer = TRUE;
  // For the balloon's calls alone: a shell that has the icon can still
  // refuse its balloon.
  static inline BOOL balloonAnswer = TRUE;

  static BOOL WINAPI NotifyIcon(DWORD message, PNOTIFYICONDATAW data) {
    if (message != NIM_DELETE) {
      sent.push_back({message, data->hIcon, data->szTip, data->uFlags, data->hWnd, data->uID,
                      data->szInfoTitle, data->szInfo, data->dwInfoFlags});
    }
    return (data->uFlags & NIF_INFO) ? answer && balloonAnswer : answer;
  }
  // The balloon's calls, sends and withdrawals, in order.
  static std::vector<Sent> Balloons() {
    std::vector<Sent> balloons;
    for (const Sent& s : sent) {
      if (s.flags & NIF_INFO) balloons.push_back(s);
    }
    return balloons;
  }
  static BOOL WINAPI NoFilter(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT) { return TRUE; }
  static const Sent* Last() { return sent.empty() ? nullptr : &sent.back(); }
};

int IconWidth(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTray::sent.clear();
    FakeTray::answer = TRUE;
    FakeTray::balloonAnswer = TRUE;
    counters.Available(1024 * kMB);  // 50% of 2048 MB
  }
  void TearDown() override {
    form.reset();
    Pump();
  }

  TForm1& Start() {
    form = std::make_unique<TForm1>(
        GetModuleHandleW(nullptr),
        MainWindowPorts{counters, log, clock, [this] { return steady; }, [this] { return style; },
                        autostart, programPath,
                        [this](const std::wstring& path) {
                          askedRights.push_back(path);
                          return replaceable;
                        },
                        errors, TrayShell{&FakeTray::NotifyIcon, &FakeTray::NoFilter}, densities});
    EXPECT_TRUE(form->Create());
    return *form;
  }
  HWND Hwnd() const { return form->Hwnd(); }
  HWND Control(int id) const { return GetDlgItem(Hwnd(), id); }
  void Tick() { SendMessageW(Hwnd(), WM_TIMER, ids::kTimer1, 0); }
  void Command(int id) { SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void Show() {
    Command(ids::kShowItem);
    Pump();
  }
  // The messages waiting, then what the message loop does between them.
  void Pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (form) form->SettleView();
  }
  std::wstring Caption() const {
    wchar_t text[256] = {};
    GetWindowTextW(Hwnd(), text, 256);
    return text;
  }
  bool Checked(int id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  bool LoggingItemChecked() const {
    return (GetMenuState(form->TrayMenu(), ids::kLoggingItem, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  void Click(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
  SIZE ClientSize() const {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    return {client.right, client.bottom};
  }

  FakeCounters counters;
  FakeLogFile log;
  FixedClock clock;
  LowMemoryNotice::TimePoint steady{};
  TimeStyle style;
  FakeAutostartStore autostart;
  FakeErrorReport errors;
  FakeDensities densities;
  std::wstring programPath = L"C:\\Program Files\\Pirkamero\\pirkamero.exe";
  bool replaceable = false;
  std::vector<std::wstring> askedRights;
  std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowTest, TickShowsEveryFigure) {
  struct Case {
    const char* name;
    std::uint64_t available;
    int percent;
    Rgb colour;
    bool warning;
    const wchar_t* label1;
    const wchar_t* caption;
  };
  const Case cases[] = {
      {"25% is yellow", 512 * kMB, 25, kYellow, false,
       L"Felhasználható fizikai memória: 524288 kB (512.0 MB)", L"512.0 MB (25%) szabad"},
      {"5 MB is red", 5 * kMB, 0, kRed, true, L"Felhasználható fizikai memória: 5120 kB ( 5.0 MB)",
       L" 5.0 MB (0%) szabad"},
      {"exactly 10% is yellow", 2048 * kMB / 10, 10, kYellow, false,
       L"Felhasználható fizikai memória: 209715 kB (204.8 MB)", L"204.8 MB (10%) szabad"},
      {"40% is green", 2048 * kMB * 4 / 10, 40, kLime, false,
       L"Felhasználható fizikai memória: 838861 kB (819.2 MB)", L"819.2 MB (40%) szabad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Start();
    counters.Available(c.available);
    Show();
    Click(ids::kButton1);  // "Nulláz": the minimum and maximum follow the next tick
    Tick();
    const MainViewState& state = form->State();
    EXPECT_EQ(state.gauge1, c.percent);
    EXPECT_EQ(state.gauge2, c.percent);
    EXPECT_EQ(state.gauge3, c.percent);
    EXPECT_EQ(state.gauge1Colour, c.colour);
    EXPECT_EQ(state.label7Visible, c.warning);
    EXPECT_EQ(state.label1, c.label1);
    EXPECT_EQ(state.label2, L"Összes fizikai memória: 2097152 kB (2048 MB)");
    EXPECT_EQ(Caption(), c.caption);
    ASSERT_NE(FakeTray::Last(), nullptr);
    EXPECT_EQ(FakeTray::Last()->tip, c.caption);
    EXPECT_EQ(errors.Title(), std::to_string(c.percent) + "% szabad memória");
    EXPECT_TRUE(errors.shown.empty());
    form.reset();
  }
}

// A screen reader's read keeps nothing alive once it lets go: the window's
// object and every control's it hands out go at their last release, the
// slider's (the program's own) as much as the buttons' (the system's). Read
// twice: the second read's objects are new ones.
TEST_F(MainWindowTest, WhatAScreenReaderReadGoesAtItsLastRelease) {
  ComApartment apartment;
  const dyn::Oleacc& oleacc = dyn::GetOleacc();
  ASSERT_TRUE(oleacc.Loaded());
  Start();
  Show();
  Tick();
  for (int read = 1; read <= 2; ++read) {
    IAccessible* window = nullptr;
    ASSERT_EQ(S_OK, oleacc.AccessibleObjectFromWindow(Hwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                      __uuidof(IAccessible),
                                                      reinterpret_cast<void**>(&window)));
    LONG count = 0;
    ASSERT_EQ(S_OK, window->get_accChildCount(&count));
    int controls = 0;
    for (LONG child = 1; child <= count; ++child) {
      IDispatch* control = nullptr;
      if (window->get_accChild(LongVariant(child), &control) != S_OK) continue;  // a painted part
      ++controls;
      BSTR name = nullptr;
      IAccessible* readable = nullptr;
      ASSERT_EQ(S_OK, control->QueryInterface(__uuidof(IAccessible),
                                              reinterpret_cast<void**>(&readable)));
      readable->get_accName(LongVariant(CHILDID_SELF), &name);
      const std::wstring named = name ? name : L"";
      SysFreeString(name);
      readable->Release();
      EXPECT_EQ(0u, control->Release())
          << "read " << read << ", child " << child << ": " << Narrow(named);
    }
    EXPECT_GT(controls, 0) << "read " << read;
    EXPECT_EQ(0u, window->Release()) << "read " << read;
  }
}

TEST_F(MainWindowTest, LoggingFromTheBoxAndTheMenu) {
  Start();
  Show();
  Click(ids::kCheckBox1);
  EXPECT_TRUE(Checked(ids::kCheckBox1));
  EXPECT_TRUE(LoggingItemChecked());
  counters.Available(512 * kMB);
  Tick();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "14:03:27 Szabad memória: 524288 kB (512.0 MB) 25%");

  Command(ids::kLoggingItem);  // off from the menu
  EXPECT_FALSE(Checked(ids::kCheckBox1));
  EXPECT_FALSE(LoggingItemChecked());
  Tick();
  EXPECT_EQ(log.lines.size(), 1u);

  // From the menu while the window is hidden: the box built again shows it.
  SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(Hwnd()));
  EXPECT_EQ(Control(ids::kCheckBox1), nullptr);
  Command(ids::kLoggingItem);
  Tick();
  EXPECT_EQ(log.lines.size(), 2u);
  Show();
  EXPECT_TRUE(Checked(ids::kCheckBox1));
  EXPECT_TRUE(LoggingItemChecked());
}

TEST_F(MainWindowTest, TheTimeStyleIsReadAgainAtASettingsChange) {
  Start();
  Command(ids::kLoggingItem);
  clock.now = {9, 5, 7};
  Tick();
  style.twelveHour = true;
  style.leadingZero = true;
  SendMessageW(Hwnd(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  Tick();
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].substr(0, 8), "9:05:07 ");
  EXPECT_EQ(log.lines[1].substr(0, 12), "09:05:07 AM ");
}

TEST_F(MainWindowTest, AFailedAppendEndsTheTickBeforeTheCaptionAndTheTray) {
  Start();
  counters.Available(512 * kMB);
  Tick();
  Command(ids::kLoggingItem);
  log.script = {AppendOutcome::OpenFailed(), AppendOutcome::WriteFailed(112)};
  counters.Available(5 * kMB);
  Tick();
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0], "I/O error 103");
  EXPECT_EQ(errors.Title(), "0% szabad memória");
  EXPECT_EQ(form->State().gauge1, 0);
  EXPECT_EQ(form->State().label1, L"Felhasználható fizikai memória: 5120 kB ( 5.0 MB)");
  EXPECT_EQ(Caption(), L"512.0 MB (25%) szabad");
  EXPECT_EQ(FakeTray::Last()->tip, L"512.0 MB (25%) szabad");

  Tick();
  ASSERT_EQ(errors.shown.size(), 2u);
  EXPECT_EQ(errors.shown[1], "I/O error 112");
  Tick();  // the script has run out: the append works again
  EXPECT_EQ(errors.shown.size(), 2u);
  EXPECT_EQ(Caption(), L" 5.0 MB (0%) szabad");
  EXPECT_EQ(FakeTray::Last()->tip, L" 5.0 MB (0%) szabad");
  // The red tick whose append failed still warned, with its own figures
  // rather than the 25% the caption showed then.
  const std::vector<FakeTray::Sent> balloons = FakeTray::Balloons();
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_EQ(balloons[0].info, L" 5.0 MB (0%) szabad");
}

// The error box of a failed append runs the ticks that come while it is
// open: the level they read is newer than the one of the tick that opened it.
TEST_F(MainWindowTest, ATickInsideTheErrorBoxComesAfterTheOneThatOpenedIt) {
  Start();
  Command(ids::kLoggingItem);
  log.script = {AppendOutcome::WriteFailed(112)};
  errors.whileOpen = [&] {
    errors.whileOpen = nullptr;
    counters.Available(512 * kMB);
    steady += std::chrono::seconds(1);
    Tick();
  };
  counters.Available(5 * kMB);
  Tick();
  const std::vector<FakeTray::Sent> balloons = FakeTray::Balloons();
  ASSERT_EQ(balloons.size(), 2u);
  EXPECT_EQ(balloons[0].info, L" 5.0 MB (0%) szabad");
  EXPECT_EQ(balloons[1].info, L"");  // taken back: memory is yellow now
}

// What runs inside a menu's own loop: a thread timer's procedure, which
// that loop dispatches like any other message.
std::function<void()> inMenuLoop;
void CALLBACK RunInMenuLoop(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (inMenuLoop) inMenuLoop();
}
bool MenuOnScreen() {
  const HWND menu = FindWindowW(L"#32768", nullptr);
  return menu && IsWindowVisible(menu);
}

// A tick that fails while a menu is open is reported once the menu has
// closed: a box opened from inside the menu's loop left the menu on the
// screen, deaf to its items, until the box was closed.
TEST_F(MainWindowTest, ATickThatFailsWhileAMenuIsOpenIsReportedWhenItCloses) {
  struct Case {
    const char* name;
    std::function<void(HWND)> open;  // posts what opens the menu
  };
  const Case cases[] = {
      {"the tray icon's menu", [](HWND w) { PostMessageW(w, WM_USER, 1, WM_RBUTTONDOWN); }},
      {"the context menu from the keyboard",
       [](HWND w) { PostMessageW(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w), -1); }},
      {"the menu bar's Help menu (Alt+S)",
       [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_KEYMENU, L's'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    log = FakeLogFile{};
    errors = FakeErrorReport{};
    Start();
    Show();
    Command(ids::kLoggingItem);
    // The first tick inside the menu fails, and the next too.
    log.script = {AppendOutcome::OpenFailed(), AppendOutcome::WriteFailed(112)};
    bool menuWasOpen = false;
    std::size_t reportsInMenu = 99;
    inMenuLoop = [&] {
      menuWasOpen = MenuOnScreen();
      counters.Available(512 * kMB);
      Tick();
      Tick();  // fails again while the first is held
      reportsInMenu = errors.shown.size();
      EndMenu();
    };
    ASSERT_NE(SetTimer(nullptr, 0, 100, RunInMenuLoop), 0u);
    c.open(Hwnd());
    Pump();
    inMenuLoop = nullptr;
    EXPECT_TRUE(menuWasOpen);
    EXPECT_EQ(reportsInMenu, 0u);
    EXPECT_FALSE(MenuOnScreen());
    EXPECT_EQ(errors.shown, std::vector<std::string>{"I/O error 103"});
    EXPECT_EQ(errors.titles, std::vector<std::string>{"25% szabad memória"});
    // Once closed, a failure is reported at its own tick again.
    log.script.push_back(AppendOutcome::OpenFailed());
    const std::size_t before = errors.shown.size();
    Tick();
    EXPECT_EQ(errors.shown.size(), before + 1);
    form.reset();
  }
}

// Windows' conversion to a UTF-8 ANSI code page takes no flags (Wine's
// takes any): with the real log file over such a conversion, every tick's
// line reaches the file, and a line the conversion loses is an error box,
// never an empty line.
struct Utf8AnsiCodePage {
  static inline bool refuseAll = false;
  static int WINAPI Convert(UINT codePage, DWORD flags, LPCWCH wide, int wideLength, LPSTR out,
                            int outLength, LPCCH defaultChar, LPBOOL usedDefault) {
    if (refuseAll || flags != 0) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    return WideCharToMultiByte(codePage, flags, wide, wideLength, out, outLength, defaultChar,
                               usedDefault);
  }
  static CodePageText ToFileText(std::string_view utf8) {
    return ToCodePage(utf8, CP_UTF8, &Convert);
  }
};

std::string FileText(const std::wstring& path) {
  std::string text;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

TEST_F(MainWindowTest, TheLogUnderAUtf8AnsiCodePage) {
  const test::TempDir dir;
  LogFileWin utf8Log(dir.File(L"mem.log"), &CreateFileW, &Utf8AnsiCodePage::ToFileText);
  Utf8AnsiCodePage::refuseAll = false;
  form = std::make_unique<TForm1>(
      GetModuleHandleW(nullptr),
      MainWindowPorts{counters, utf8Log, clock, [this] { return steady; }, [this] { return style; },
                      autostart, programPath, [](const std::wstring&) { return false; }, errors,
                      TrayShell{&FakeTray::NotifyIcon, &FakeTray::NoFilter}, densities});
  ASSERT_TRUE(form->Create());
  Command(ids::kLoggingItem);
  counters.Available(512 * kMB);
  Tick();
  EXPECT_EQ(FileText(dir.File(L"mem.log")),
            "14:03:27 Szabad memória: 524288 kB (512.0 MB) 25%\r\n");
  EXPECT_TRUE(errors.shown.empty());

  Utf8AnsiCodePage::refuseAll = true;
  Tick();
  Utf8AnsiCodePage::refuseAll = false;
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0], "I/O error 1004");
  EXPECT_EQ(FileText(dir.File(L"mem.log")).size(), 52u);  // the one line before
}

TEST_F(MainWindowTest, FailedCountersAreReportedAndTheTotalComesLater) {
  counters.next = CounterSample::Failed("GlobalMemoryStatusEx failed");
  Start();
  ASSERT_GE(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0], "GlobalMemoryStatusEx failed");
  EXPECT_EQ(form->State().label2, L"Label2");
  counters.Available(512 * kMB);
  Tick();
  EXPECT_EQ(form->State().label2, L"Összes fizikai memória: 2097152 kB (2048 MB)");
  EXPECT_EQ(form->State().gauge1, 25);
}

// Dynamic memory or memory added while the program runs: the total is
// taken again, and no tick shows more free than the total it used.
TEST_F(MainWindowTest, TheTotalIsTakenAgainAtEachTick) {
  Start();
  Show();
  struct Step {
    std::uint64_t total, available;
    const wchar_t* label2;
    int percent;
    const wchar_t* caption;
  };
  const Step steps[] = {
      {4096 * kMB, 1024 * kMB, L"Összes fizikai memória: 4194304 kB (4096 MB)", 25,
       L"1024.0 MB (25%) szabad"},
      {1024 * kMB, 1024 * kMB, L"Összes fizikai memória: 1048576 kB (1024 MB)", 100,
       L"1024.0 MB (100%) szabad"},
      {1024 * kMB, 2048 * kMB, L"Összes fizikai memória: 1048576 kB (1024 MB)", 100,
       L"1024.0 MB (100%) szabad"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.caption);
    counters.next = CounterSample::Of({step.total, step.available});
    Tick();
    EXPECT_EQ(form->State().label2, step.label2);
    EXPECT_EQ(form->State().gauge1, step.percent);
    EXPECT_EQ(Caption(), step.caption);
  }
  // Hidden, the window shows the new total when it is built again.
  SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
  Pump();
  counters.next = CounterSample::Of({8192 * kMB, 2048 * kMB});
  Tick();
  Show();
  EXPECT_EQ(form->State().label2, L"Összes fizikai memória: 8388608 kB (8192 MB)");
  EXPECT_EQ(Caption(), L"2048.0 MB (25%) szabad");
}

TEST_F(MainWindowTest, AutostartAtStart) {
  const std::string registered = "\"C:\\Program Files\\Pirkamero\\pirkamero.exe\"";
  struct Case {
    const char* name;
    const char* held;  // nullptr: nothing registered
    bool replaceable;
    bool boxChecked;
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {"not registered", nullptr, false, false, {}},
      {"registered elsewhere: renewed", "\"D:\\old\\pirkamero.exe\"", false, true, {registered}},
      {"registered here: written again",
       "\"C:\\Program Files\\Pirkamero\\pirkamero.exe\"",
       false,
       true,
       {registered}},
      // A copy others can change does not put its path in everyone's log-on.
      {"registered elsewhere, this copy replaceable", "\"D:\\old\\pirkamero.exe\"", true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    autostart = {};
    if (c.held) autostart.Hold(c.held);
    replaceable = c.replaceable;
    askedRights.clear();
    Start();
    Show();
    EXPECT_EQ(Checked(ids::kCheckBox2), c.boxChecked);
    EXPECT_EQ(autostart.writes, c.writes);
    EXPECT_EQ(autostart.openKeys, 0);
    EXPECT_EQ(askedRights, std::vector<std::wstring>{programPath});
    EXPECT_TRUE(errors.shown.empty());
    form.reset();
  }
}

TEST_F(MainWindowTest, AutostartBoxRegistersOrIsRefusedAndGoesBack) {
  struct Case {
    const char* name;
    bool replaceable;
    bool canWrite;
    bool registered;
    const char* error;  // nullptr: none
  };
  const Case cases[] = {
      {"registered", false, true, true, nullptr},
      {"this copy can be changed by others", true, true, false,
       "Cannot set data for 'Kolbrix': users other than administrators can change the program or "
       "its folder"},
      {"the key is refused", false, false, false, "Failed to set data for 'Kolbrix'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    autostart = {};
    autostart.canWrite = c.canWrite;
    replaceable = c.replaceable;
    errors.shown.clear();
    Start();
    Show();
    Click(ids::kCheckBox2);
    EXPECT_EQ(Checked(ids::kCheckBox2), c.registered);
    EXPECT_EQ(autostart.value.exists, c.registered);
    if (c.registered) {
      EXPECT_EQ(autostart.value.text, "\"C:\\Program Files\\Pirkamero\\pirkamero.exe\"");
      Click(ids::kCheckBox2);  // and off again
      EXPECT_FALSE(Checked(ids::kCheckBox2));
      EXPECT_FALSE(autostart.value.exists);
    }
    if (c.error) {
      ASSERT_EQ(errors.shown.size(), 1u);
      EXPECT_EQ(errors.shown[0].substr(0, std::string(c.error).size()), c.error);
    } else {
      EXPECT_TRUE(errors.shown.empty());
    }
    form.reset();
  }
}

TEST_F(MainWindowTest, TheTrayIconIsAddedAgainWhenTheShellRestarts) {
  FakeTray::answer = FALSE;  // the shell not there yet, as at log-on
  Start();
  ASSERT_FALSE(FakeTray::sent.empty());
  EXPECT_EQ(FakeTray::sent.front().message, static_cast<DWORD>(NIM_ADD));
  // Nothing is sent to a shell that does not have the icon.
  const std::size_t before = FakeTray::sent.size();
  counters.Available(512 * kMB);
  Tick();
  EXPECT_EQ(FakeTray::sent.size(), before);

  FakeTray::answer = TRUE;
  SendMessageW(Hwnd(), TrayIcon::TaskbarCreatedMessage(), 0, 0);
  ASSERT_GT(FakeTray::sent.size(), before);
  EXPECT_EQ(FakeTray::sent[before].message, static_cast<DWORD>(NIM_ADD));
  EXPECT_EQ(FakeTray::sent[before].tip, L"512.0 MB (25%) szabad");
  EXPECT_EQ(IconWidth(FakeTray::sent[before].icon), 16);
}

// The notification area draws its icons at its own density, which follows
// a change of scale that the screen's, fixed at sign-in, does not.
TEST_F(MainWindowTest, TrayIconsFollowTheNotificationAreasDensity) {
  Start();
  ASSERT_NE(FakeTray::Last(), nullptr);
  EXPECT_EQ(IconWidth(FakeTray::Last()->icon), 16);
  densities.tray = 144;
  SendMessageW(Hwnd(), WM_SETTINGCHANGE, 0, 0);
  ASSERT_NE(FakeTray::Last(), nullptr);
  EXPECT_EQ(FakeTray::Last()->message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_EQ(IconWidth(FakeTray::Last()->icon), 24);
  densities.tray = 192;
  SendMessageW(Hwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  EXPECT_EQ(IconWidth(FakeTray::Last()->icon), 32);
}

TEST_F(MainWindowTest, TheLowMemoryBalloonAndItsWithdrawal) {
  Start();  // hidden, green
  counters.Available(5 * kMB);
  Tick();
  std::vector<FakeTray::Sent> balloons = FakeTray::Balloons();
  ASSERT_EQ(balloons.size(), 1u);
  const FakeTray::Sent& send = balloons[0];
  EXPECT_EQ(send.message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_EQ(send.flags, static_cast<UINT>(NIF_INFO | NIF_REALTIME));
  EXPECT_EQ(send.window, Hwnd());
  EXPECT_EQ(send.id, 1u);
  EXPECT_EQ(send.infoTitle, L"Figyelem! Nagyon alacsony érték!");
  EXPECT_EQ(send.info, L" 5.0 MB (0%) szabad");
  EXPECT_EQ(send.infoFlags, static_cast<DWORD>(NIIF_WARNING));

  counters.Available(512 * kMB);
  Tick();
  balloons = FakeTray::Balloons();
  // Only these two carry NIF_INFO, not the icon's own updates in the same
  // ticks: one that did would show the balloon again.
  ASSERT_EQ(balloons.size(), 2u);
  const FakeTray::Sent& withdrawal = balloons[1];
  EXPECT_EQ(withdrawal.message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_EQ(withdrawal.flags, static_cast<UINT>(NIF_INFO));
  EXPECT_EQ(withdrawal.window, Hwnd());
  EXPECT_EQ(withdrawal.id, 1u);
  EXPECT_EQ(withdrawal.info, L"");
}

// Each balloon call as "send: TEXT" or "withdraw".
std::vector<std::wstring> BalloonCalls() {
  std::vector<std::wstring> calls;
  for (const FakeTray::Sent& s : FakeTray::Balloons()) {
    calls.push_back(s.info.empty() ? L"withdraw" : L"send: " + s.info);
  }
  return calls;
}

TEST_F(MainWindowTest, BalloonsOverGreenRedRedYellowAndRedAMinuteLater) {
  struct Case {
    const char* name;
    bool shown;
    bool minimised;
    std::vector<std::wstring> calls;
  };
  const std::vector<std::wstring> warned = {L"send:  5.0 MB (0%) szabad", L"withdraw",
                                            L"send:  7.0 MB (0%) szabad"};
  const Case cases[] = {
      {"hidden", false, false, warned},
      {"shown: the warning is in view", true, false, {}},
      {"shown, then minimised: the warning is out of view", true, true, warned},
  };
  struct Step {
    int at;  // seconds after the start
    std::uint64_t available;
  };
  // Each red tick with figures of its own, so that the icon's tip changes.
  const Step steps[] = {{1, 5 * kMB}, {2, 6 * kMB}, {3, 512 * kMB}, {70, 7 * kMB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    steady = {};
    Start();  // green at its first tick
    if (c.shown) Show();
    if (c.minimised) {
      ShowWindow(Hwnd(), SW_SHOWMINNOACTIVE);
      Pump();
      ASSERT_TRUE(IsIconic(Hwnd()));
    }
    for (const Step& step : steps) {
      steady = LowMemoryNotice::TimePoint{} + std::chrono::seconds(step.at);
      counters.Available(step.available);
      Tick();
    }
    EXPECT_EQ(BalloonCalls(), c.calls);
    form.reset();
  }
}

// A balloon that could not go out is not tried again at every tick while
// the level stays red, and holds the next turn to red back for nothing.
TEST_F(MainWindowTest, ABalloonThatCannotGoOutIsNotRetriedEachTick) {
  struct Case {
    const char* name;
    BOOL shellAnswer;    // for every call
    BOOL balloonAnswer;  // for the balloon's
    std::size_t tries;   // balloon calls while red lasts
  };
  const Case cases[] = {
      {"the shell refuses the balloon", TRUE, FALSE, 1},
      {"the icon is not in the notification area", FALSE, TRUE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FakeTray::answer = c.shellAnswer;
    FakeTray::balloonAnswer = c.balloonAnswer;
    Start();
    for (int at = 1; at <= 3; ++at) {
      steady = LowMemoryNotice::TimePoint{} + std::chrono::seconds(at);
      counters.Available((4 + at) * kMB);
      Tick();
    }
    EXPECT_EQ(FakeTray::Balloons().size(), c.tries);

    // The shell comes (again) while red lasts: the icon is added back, and
    // still no balloon is sent until the level turns red again.
    FakeTray::answer = TRUE;
    FakeTray::balloonAnswer = TRUE;
    SendMessageW(Hwnd(), TrayIcon::TaskbarCreatedMessage(), 0, 0);
    Tick();
    EXPECT_EQ(FakeTray::Balloons().size(), c.tries);
    counters.Available(512 * kMB);
    steady += std::chrono::seconds(1);
    Tick();  // nothing went out: nothing to take back
    EXPECT_EQ(FakeTray::Balloons().size(), c.tries);
    counters.Available(5 * kMB);
    steady += std::chrono::seconds(1);
    Tick();  // within the minute, but none went out in it
    ASSERT_EQ(FakeTray::Balloons().size(), c.tries + 1);
    EXPECT_EQ(FakeTray::Balloons().back().info, L" 5.0 MB (0%) szabad");
    form.reset();
  }
}

TEST_F(MainWindowTest, AClickOnTheBalloonShowsTheWindow) {
  struct Case {
    const char* name;
    LPARAM event;
    bool shown;
  };
  const Case cases[] = {
      {"clicked", NIN_BALLOONUSERCLICK, true},
      {"shown", NIN_BALLOONSHOW, false},
      {"timed out", NIN_BALLOONTIMEOUT, false},
      {"closed", NIN_BALLOONHIDE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Start();
    ASSERT_FALSE(IsWindowVisible(Hwnd()));
    SendMessageW(Hwnd(), WM_USER, 1, c.event);
    Pump();
    EXPECT_EQ(IsWindowVisible(Hwnd()) != FALSE, c.shown);
    if (c.shown) {
      EXPECT_EQ(Caption(), L"1024.0 MB (50%) szabad");
    }
    form.reset();
  }
}

// A child window's place in its parent's client area.
RECT BoxInParent(HWND child) {
  RECT box{};
  GetWindowRect(child, &box);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

std::wstring WindowText(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// At 96 dots per inch each control that is a window of its own lies in its
// box of the table with its text and access key, Tab runs through them in
// the table's order, and no other child window is there.
TEST_F(MainWindowTest, TheViewFollowsTheTable) {
  Start();
  Show();
  EXPECT_EQ(ClientSize().cx, form::kForm1.client.width);
  EXPECT_EQ(ClientSize().cy, form::kForm1.client.height);
  std::vector<HWND> order;
  std::vector<HWND> windows;
  for (const form::Control& c : form::kForm1.controls) {
    SCOPED_TRACE(std::string(c.name));
    const bool window = c.kind == form::Kind::Slider || c.kind == form::Kind::Button ||
                        c.kind == form::Kind::CheckBox;
    const int id = ids::ForControl(c.name);
    ASSERT_EQ(id != 0, window);
    if (!window) continue;
    const HWND control = Control(id);
    ASSERT_NE(control, nullptr);
    windows.push_back(control);
    const RECT box = BoxInParent(control);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right - box.left, c.box.width);
    EXPECT_EQ(box.bottom - box.top, c.box.height);
    EXPECT_EQ(WindowText(control), Widen(form::WithAccessKey(c.text, c.key)));
    if (c.key == form::kNoKey) {
      EXPECT_EQ(WindowText(control).find(L'&'), std::wstring::npos);
    }
    if (c.tab != form::kNoTabStop) {
      if (order.size() <= static_cast<std::size_t>(c.tab)) order.resize(c.tab + 1);
      order[c.tab] = control;
    }
  }
  for (HWND child = GetWindow(Hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    EXPECT_NE(std::find(windows.begin(), windows.end(), child), windows.end())
        << GetDlgCtrlID(child);
  }

  ASSERT_FALSE(order.empty());
  SetFocus(order.back());
  for (const HWND expected : order) {
    ASSERT_NE(expected, nullptr);
    const MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(form->PreTranslate(tab));
    EXPECT_EQ(GetFocus(), expected) << GetDlgCtrlID(GetFocus());
  }
}

TEST_F(MainWindowTest, TheMenusFollowTheTable) {
  Start();
  const auto expectItems = [](HMENU menu, std::span<const form::MenuItem> items) {
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(std::string(items[i].name));
      const UINT at = static_cast<UINT>(i);
      EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(at)),
                static_cast<UINT>(ids::ForCommand(items[i].command)));
      wchar_t text[64] = {};
      GetMenuStringW(menu, at, text, 64, MF_BYPOSITION);
      EXPECT_EQ(std::wstring(text), Widen(form::WithAccessKey(items[i].text, items[i].key)));
    }
  };
  const HMENU bar = GetMenu(Hwnd());
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(form::kMainMenu1.size()));
  for (std::size_t i = 0; i < form::kMainMenu1.size(); ++i) {
    const form::Menu& m = form::kMainMenu1[i];
    SCOPED_TRACE(std::string(m.name));
    wchar_t text[64] = {};
    GetMenuStringW(bar, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), Widen(form::WithAccessKey(m.text, m.key)));
    expectItems(GetSubMenu(bar, static_cast<int>(i)), m.items);
  }
  expectItems(form->TrayMenu(), form::kPopupMenu1);
  // Letter for letter, as the user reads them.
  wchar_t text[64] = {};
  GetMenuStringW(form->TrayMenu(), ids::kShowItem, text, 64, MF_BYCOMMAND);
  EXPECT_EQ(std::wstring(text), L"&Ablakban");
}

TEST_F(MainWindowTest, TheAboutWindowFollowsTheTable) {
  Start();
  Show();
  Command(ids::kAboutItem);
  Pump();
  ASSERT_NE(form->AboutWindow(), nullptr);
  const HWND about = form->AboutWindow()->Hwnd();
  RECT client{};
  GetClientRect(about, &client);
  EXPECT_EQ(client.right, form::kForm2.client.width);
  EXPECT_EQ(client.bottom, form::kForm2.client.height);
  const form::Control& ok = form::Named(form::kForm2, "Button1");
  const HWND button = GetWindow(about, GW_CHILD);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(GetWindow(button, GW_HWNDNEXT), nullptr);  // the one child window
  const RECT box = BoxInParent(button);
  EXPECT_EQ(box.left, ok.box.left);
  EXPECT_EQ(box.top, ok.box.top);
  EXPECT_EQ(box.right - box.left, ok.box.width);
  EXPECT_EQ(box.bottom - box.top, ok.box.height);
  EXPECT_EQ(WindowText(button), L"OK");
  EXPECT_EQ(WindowText(button), Widen(form::WithAccessKey(ok.text, ok.key)));
}

// Hiding releases the controls but not their library: comctl32 freed at
// each hiding and loaded again at the next showing leaves about 1.5 MB in
// the process each time under Wine 10, for as long as it runs.
TEST_F(MainWindowTest, TheControlsGoAtAHidingAndTheirLibraryStays) {
  Start();
  Show();
  const HMODULE library = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(library, nullptr);
  for (int round = 1; round <= 2; ++round) {
    SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(Control(ids::kCheckBox1), nullptr) << "round " << round;
    EXPECT_EQ(GetModuleHandleW(L"comctl32.dll"), library) << "round " << round;
    Show();
    EXPECT_NE(Control(ids::kCheckBox1), nullptr) << "round " << round;
  }
}

// Windows sends WM_DPICHANGED to windows on screen; a hidden one shown on a
// monitor of another density is laid out there at its showing.
TEST_F(MainWindowTest, ShownAtAnotherDensityTheWindowIsLaidOutAgainFirst) {
  Start();
  Show();
  RECT box96{};
  GetWindowRect(Control(ids::kCheckBox1), &box96);
  SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
  Pump();

  densities.window = 144;
  Show();
  EXPECT_EQ(ClientSize().cx, 434);
  EXPECT_EQ(ClientSize().cy, 314);
  RECT box144{};
  GetWindowRect(Control(ids::kCheckBox1), &box144);
  EXPECT_NEAR(box144.bottom - box144.top, (box96.bottom - box96.top) * 1.5, 1.0);
}

// Every outer size a window asks for, while this lives.
class SizeRequests {
 public:
  explicit SizeRequests(HWND window) : window_(window) {
    asked.clear();
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Record)));
  }
  SizeRequests(const SizeRequests&) = delete;
  SizeRequests& operator=(const SizeRequests&) = delete;
  ~SizeRequests() {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  }

  static inline std::vector<SIZE> asked;

 private:
  static LRESULT CALLBACK Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!(pos->flags & SWP_NOSIZE)) asked.push_back({pos->cx, pos->cy});
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
  }
  static inline WNDPROC original = nullptr;
  HWND window_;
};

// A change of the text size or of High Contrast changes the caption's and
// the menu bar's heights; the frame would keep its outer size, and the
// client area would shrink under the layout. (Wine draws an existing
// window's frame as before, so the metrics are faked.)
TEST_F(MainWindowTest, NewFrameMetricsGiveEachWindowTheSizeThatHoldsItsLayout) {
  Start();
  Show();
  Command(ids::kAboutItem);
  Pump();
  ASSERT_NE(form->AboutWindow(), nullptr);
  const HWND about = form->AboutWindow()->Hwnd();
  ASSERT_TRUE(IsWindowVisible(about));

  struct Change {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Change changes[] = {
      {"the non-client metrics", WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0},
      {"High Contrast", WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0},
      {"the metrics' section", WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"WindowMetrics")},
      {"the theme", WM_THEMECHANGED, 0, 0},
  };
  for (const HWND window : {Hwnd(), about}) {
    SCOPED_TRACE(window == about ? "the About window" : "the main window");
    densities.extraFrameHeight = 0;
    RECT outer{};
    GetWindowRect(window, &outer);
    const SIZE before{outer.right - outer.left, outer.bottom - outer.top};
    int extra = 0;
    for (const Change& c : changes) {
      SCOPED_TRACE(c.name);
      extra += 12;
      densities.extraFrameHeight = extra;
      SizeRequests requests(window);
      SendMessageW(window, c.message, c.wParam, c.lParam);
      ASSERT_FALSE(SizeRequests::asked.empty());
      EXPECT_EQ(SizeRequests::asked.front().cx, before.cx);
      EXPECT_EQ(SizeRequests::asked.front().cy, before.cy + extra);
      Pump();
    }
    // Other settings leave the frame alone.
    SizeRequests requests(window);
    SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_TRUE(SizeRequests::asked.empty());
  }
  // The main window's controls were built again.
  EXPECT_NE(Control(ids::kCheckBox1), nullptr);
}

// The window moved to a monitor of another density while a control's
// handler waits in a message box: the control outlives its own code.
TEST_F(MainWindowTest, ADensityChangeInsideAHandlerRebuildsTheViewAfterIt) {
  replaceable = true;  // ticking the box opens the refusal
  Start();
  Show();
  const HWND box = Control(ids::kCheckBox2);
  bool aliveAfterDensityChange = false;
  errors.whileOpen = [&] {
    RECT suggested{};
    GetWindowRect(Hwnd(), &suggested);
    SendMessageW(Hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    aliveAfterDensityChange = IsWindow(box) != FALSE;
  };
  Click(ids::kCheckBox2);
  errors.whileOpen = nullptr;
  EXPECT_TRUE(aliveAfterDensityChange);
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_FALSE(Checked(ids::kCheckBox2));

  // Between messages, the view is built at the new density.
  Pump();
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(ClientSize().cx, 434);
  EXPECT_EQ(ClientSize().cy, 314);
  ASSERT_NE(Control(ids::kCheckBox2), nullptr);
  EXPECT_FALSE(Checked(ids::kCheckBox2));
}

}  // namespace
}  // namespace pirkamero::win
