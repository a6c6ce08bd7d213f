// "mem.log" on Windows: opened, written and closed within one append.
#pragma once

#include <string>

#include "log_file.h"

namespace pirkamero::win {

class LogFileWin final : public LogFile {
 public:
  // `path` is the bare name "mem.log" in the program; tests give others.
  explicit LogFileWin(std::wstring path);
  AppendOutcome AppendLine(std::string_view line) override;

 private:
  std::wstring path_;
};

}  // namespace pirkamero::win
