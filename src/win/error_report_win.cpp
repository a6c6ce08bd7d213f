#include "error_report_win.h"

#include "log_file.h"
#include "win_api.h"
#include "win_text.h"

namespace pirkamero::win {

bool ErrorReportWin::Show(std::string_view message) {
  // A failure that repeats while its box is still open would stack boxes.
  if (open_) return false;
  open_ = true;
  const std::wstring text = Widen(ErrorReportText(message));
  const std::wstring caption = Widen(title_);
  // Owned by no window: an owner would be disabled while the box is open,
  // and a failure that repeats (a log refused at every tick) would leave
  // the main window shown but unable to be used or hidden.
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
  open_ = false;
  return true;
}

}  // namespace pirkamero::win
