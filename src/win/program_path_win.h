// The full path of the running program, however long it is.
#pragma once

#include <string>

namespace pirkamero::win {

std::wstring ProgramPath();

// The file name part of a path: "pirkamero.exe".
std::wstring FileNameOf(const std::wstring& path);

}  // namespace pirkamero::win
