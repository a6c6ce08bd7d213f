// The main block: the hidden main window, then the message loop until
// "Kilép".
#include <chrono>

#include "about_window.h"
#include "autostart_store_win.h"
#include "com_helpers.h"
#include "densities.h"
#include "error_report_win.h"
#include "log_file_win.h"
#include "main_window.h"
#include "memory_counters_win.h"
#include "program_path_win.h"
#include "program_rights_win.h"
#include "time_style_win.h"
#include "ui_strings.h"
#include "win_api.h"
#include "win_text.h"
#include "working_folder_win.h"

namespace {

// Keyboard handling of whichever of the two windows the message is for.
// Only keys and the right button's release are looked at: finding the
// window and the shift state would cost the timer's messages round trips
// to the server for nothing.
bool PreTranslate(const MSG& msg, pirkamero::win::TForm1& form1, pirkamero::win::TForm2* form2) {
  const bool input =
      (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) || msg.message == WM_RBUTTONUP;
  if (!msg.hwnd || !input) return false;
  const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  if (root == form1.Hwnd()) return form1.PreTranslate(msg);
  if (form2 && root == form2->Hwnd()) return form2->PreTranslate(msg);
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace pirkamero;
  using namespace pirkamero::win;
  LeaveSystemFolder();  // before anything is logged
  // Screen readers in other processes get the windows' objects through COM.
  ComApartment apartment;
  ErrorReportWin errors;
  MemoryCountersWin counters;
  LogFileWin log(Widen(text::kLogFileName));
  ClockWin clock;
  AutostartStoreWin runKey = MachineRunKey();
  SystemDensities densities;
  int exitCode = 0;
  {
    // The About window is built when first asked for.
    TForm1 Form1(instance, {counters, log, clock, [] { return std::chrono::steady_clock::now(); },
                            &UserTimeStyle, runKey, ProgramPath(),
                            [](const std::wstring& path) { return OthersCanChange(path); }, errors,
                            TrayShell::System(), densities});
    if (!Form1.Create()) return 1;

    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (PreTranslate(msg, Form1, Form1.AboutWindow())) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      Form1.SettleView();
    }
    exitCode = static_cast<int>(msg.wParam);
    // Leaving the scope destroys the About window first, then the main
    // window, whose FormDestroy removes the tray icon.
  }
  return exitCode;
}
