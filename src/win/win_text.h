// UTF-8 inside the program, UTF-16 at the Win32 calls, the ANSI code page
// for the log file.
#pragma once

#include <string>
#include <string_view>

#include "win_api.h"

namespace pirkamero::win {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// Text in a code page. No bytes for a text that has characters means the
// conversion failed; `error` is then the system's code for why.
struct CodePageText {
  std::string bytes;
  DWORD error = ERROR_SUCCESS;
};

using WideCharToMultiByteFn = decltype(&WideCharToMultiByte);

// Text in `codePage`; a character it lacks becomes the code page's default
// character. Tests may stand in for the system's conversion.
CodePageText ToCodePage(std::string_view utf8, UINT codePage,
                        WideCharToMultiByteFn convert = &WideCharToMultiByte);

// Text in the system's ANSI code page.
CodePageText ToAnsi(std::string_view utf8);

}  // namespace pirkamero::win
