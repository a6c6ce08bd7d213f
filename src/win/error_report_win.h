// The error report on Windows: the system's message box, owned by no
// window. It waits for its OK; ticks and the tray go on meanwhile, as the
// box runs a message loop of its own.
#pragma once

#include <string>
#include <string_view>

#include "error_report.h"

namespace pirkamero::win {

class ErrorReportWin final : public ErrorReport {
 public:
  void SetTitle(std::string title) override { title_ = std::move(title); }
  const std::string& Title() const override { return title_; }
  bool Show(std::string_view message) override;
  bool Open() const override { return open_; }

 private:
  std::string title_;
  bool open_ = false;
};

}  // namespace pirkamero::win
