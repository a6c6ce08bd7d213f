#include "error_report.h"

#include "log_file.h"
#include "win_api.h"
#include "win_text.h"

namespace pirkamero::win {

void ErrorReport::Show(std::string_view message) {
  // A failure that repeats while its box is still open would stack boxes.
  if (open_) return;
  open_ = true;
  const std::wstring text = Widen(ErrorReportText(message));
  MessageBoxW(GetActiveWindow(), text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
  open_ = false;
}

}  // namespace pirkamero::win
