// The log "mem.log": one line of readings per tick while logging is on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "time_text.h"

namespace pirkamero {

struct AppendOutcome {
  enum class Kind { Ok, OpenFailed, WriteFailed };
  Kind kind = Kind::Ok;
  int code = 0;  // system error code of a failed write or close

  static AppendOutcome Ok() { return {}; }
  static AppendOutcome OpenFailed() { return {Kind::OpenFailed, 0}; }
  static AppendOutcome WriteFailed(int code) { return {Kind::WriteFailed, code}; }
  friend bool operator==(const AppendOutcome&, const AppendOutcome&) = default;
};

// Port: opens the file, writes the line and the platform's line end, closes
// it, all within one call. The line is UTF-8; the adapter converts it to the
// character set the file is kept in.
class LogFile {
 public:
  virtual ~LogFile() = default;
  virtual AppendOutcome AppendLine(std::string_view line) = 0;
};

// "14:03:27 Szabad memória: 524288 kB (512.0 MB) 25%".
std::string LogLine(std::string_view timeText, std::string_view kilobyteText,
                    std::string_view mbText, std::string_view percentText);

// The run-time's message for a failed append; nothing for success.
// Any open failure is "I/O error 103", whatever the system said.
std::optional<std::string> IoErrorText(const AppendOutcome& outcome);

// Text of the error box: a full stop is added when the last character's
// code is above that of the full stop (letters and digits, not "!" or ")").
std::string ErrorReportText(std::string_view message);

}  // namespace pirkamero
