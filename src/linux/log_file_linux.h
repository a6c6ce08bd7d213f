// "mem.log" on Linux: appended with O_APPEND, in the locale's character
// set, each line ended by LF.
#pragma once

#include <string>
#include <string_view>

#include "log_file.h"

namespace pirkamero::linux {

// The line in `codeset` (a name iconv knows); a character the set lacks is
// transliterated where iconv can, else written as '?'. UTF-8 passes as is.
std::string ToCharset(std::string_view utf8, const std::string& codeset);

// The Windows-style code the error report shows for a failed write or
// close: 112 for a full disk, 5 for access denied, and so on.
int WindowsStyleCode(int errnoValue);

class LogFileLinux : public LogFile {
 public:
  // `codeset` defaults to the current locale's (nl_langinfo(CODESET)).
  explicit LogFileLinux(std::string path = "mem.log", std::string codeset = {});
  AppendOutcome AppendLine(std::string_view line) override;

 private:
  std::string path_;
  std::string codeset_;
};

}  // namespace pirkamero::linux
