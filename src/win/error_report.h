// The run-time's error report: an error box captioned with the
// application title. One at a time; ticks and the tray go on meanwhile.
#pragma once

#include <string>
#include <string_view>

namespace pirkamero::win {

class ErrorReport {
 public:
  void SetTitle(std::wstring title) { title_ = std::move(title); }
  const std::wstring& Title() const { return title_; }

  // Shows the message, with its full stop, unless a report is already open.
  void Show(std::string_view message);
  bool Open() const { return open_; }

 private:
  std::wstring title_;
  bool open_ = false;
};

}  // namespace pirkamero::win
