// "mem.log" on Windows: opened, written and closed within one append.
#pragma once

#include <string>

#include "log_file.h"
#include "win_api.h"

namespace pirkamero::win {

class LogFileWin final : public LogFile {
 public:
  using CreateFileFn = decltype(&CreateFileW);

  // `path` is the bare name "mem.log" in the program; tests give others,
  // and may stand in for the opening call.
  explicit LogFileWin(std::wstring path, CreateFileFn createFile = &CreateFileW);
  AppendOutcome AppendLine(std::string_view line) override;

 private:
  std::wstring path_;
  CreateFileFn createFile_;
};

}  // namespace pirkamero::win
