// The run-time's error report: an error box captioned with the
// application title. One at a time; ticks and the tray go on meanwhile.
#pragma once

#include <string>
#include <string_view>

namespace pirkamero::win {

// Port: where the main window's errors go; tests record them.
class ErrorReport {
 public:
  virtual ~ErrorReport() = default;
  virtual void SetTitle(std::wstring title) = 0;
  virtual const std::wstring& Title() const = 0;
  // Shows the message, with its full stop, unless a report is already open.
  virtual void Show(std::string_view message) = 0;
  virtual bool Open() const = 0;
};

// The system's message box, owned by no window.
class ErrorBox final : public ErrorReport {
 public:
  void SetTitle(std::wstring title) override { title_ = std::move(title); }
  const std::wstring& Title() const override { return title_; }
  void Show(std::string_view message) override;
  bool Open() const override { return open_; }

 private:
  std::wstring title_;
  bool open_ = false;
};

}  // namespace pirkamero::win
