#include "error_report.h"

#include "log_file.h"
#include "win_api.h"
#include "win_text.h"

namespace pirkamero::win {

void ErrorBox::Show(std::string_view message) {
  // A failure that repeats while its box is still open would stack boxes.
  if (open_) return;
  open_ = true;
  const std::wstring text = Widen(ErrorReportText(message));
  // Owned by no window: an owner would be disabled while the box is open,
  // and a failure that repeats (a log refused at every tick) would leave
  // the main window shown but unable to be used or hidden.
  MessageBoxW(nullptr, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
  open_ = false;
}

}  // namespace pirkamero::win
