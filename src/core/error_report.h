// Port: where the program's errors are reported, a box with an error icon
// captioned with the application title. One at a time: a failure that
// repeats while its box is open is not stacked on it. Each edition shows the
// system's box; the tests record the reports.
#pragma once

#include <string>
#include <string_view>

namespace pirkamero {

class ErrorReport {
 public:
  virtual ~ErrorReport() = default;
  // The caption of the reports from now on (UTF-8).
  virtual void SetTitle(std::string title) = 0;
  virtual const std::string& Title() const = 0;
  // Shows the message with its full stop (ErrorReportText) unless a report
  // is already open; false when nothing new was shown.
  virtual bool Show(std::string_view message) = 0;
  virtual bool Open() const = 0;
};

}  // namespace pirkamero
