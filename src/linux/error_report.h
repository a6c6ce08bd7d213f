// The error box: an error icon, the message with its full stop, one OK, and
// the application title as caption. One at a time: a failure that repeats
// while the box is open is not stacked on it.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <string_view>

namespace pirkamero::linux {

class ErrorReport {
 public:
  ErrorReport() = default;
  ErrorReport(const ErrorReport&) = delete;
  ErrorReport& operator=(const ErrorReport&) = delete;
  ~ErrorReport();

  // Shows the box without waiting for it, so the timer goes on meanwhile.
  // Returns false when a box was already open and nothing new was shown.
  bool Show(std::string_view caption, std::string_view message);

  bool IsOpen() const { return !box_.isNull() && box_->isVisible(); }
  QMessageBox* Box() const { return box_.data(); }

 private:
  QPointer<QMessageBox> box_;
};

}  // namespace pirkamero::linux
