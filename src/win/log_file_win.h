// "mem.log" on Windows: opened, written and closed within one append.
#pragma once

#include <string>

#include "log_file.h"
#include "win_api.h"
#include "win_text.h"

namespace pirkamero::win {

class LogFileWin final : public LogFile {
 public:
  using CreateFileFn = decltype(&CreateFileW);
  // The line in the file's character set.
  using ToFileTextFn = CodePageText (*)(std::string_view utf8);

  // `path` is the bare name "mem.log" in the program; tests give others,
  // and may stand in for the opening call and the conversion.
  explicit LogFileWin(std::wstring path, CreateFileFn createFile = &CreateFileW,
                      ToFileTextFn toFileText = &ToAnsi);
  AppendOutcome AppendLine(std::string_view line) override;

 private:
  std::wstring path_;
  CreateFileFn createFile_;
  ToFileTextFn toFileText_;
};

}  // namespace pirkamero::win
