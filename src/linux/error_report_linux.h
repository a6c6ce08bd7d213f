// The error report on Linux: a message box with an error icon, the message
// with its full stop and one OK, captioned with the application title. It
// does not wait for its OK, so the timer goes on meanwhile.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <string>
#include <string_view>

#include "error_report.h"

namespace pirkamero::linux {

class ErrorReportLinux final : public ErrorReport {
 public:
  ErrorReportLinux() = default;
  ErrorReportLinux(const ErrorReportLinux&) = delete;
  ErrorReportLinux& operator=(const ErrorReportLinux&) = delete;
  ~ErrorReportLinux() override;

  void SetTitle(std::string title) override { title_ = std::move(title); }
  const std::string& Title() const override { return title_; }
  bool Show(std::string_view message) override;
  bool Open() const override { return !box_.isNull() && box_->isVisible(); }

 private:
  std::string title_;
  QPointer<QMessageBox> box_;
};

}  // namespace pirkamero::linux
