// UTF-8 inside the program, UTF-16 at the Win32 calls, the ANSI code page
// for the log file.
#pragma once

#include <string>
#include <string_view>

namespace pirkamero::win {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// Text in the system's ANSI code page; a character it lacks becomes the
// code page's default character.
std::string ToAnsi(std::string_view utf8);

}  // namespace pirkamero::win
