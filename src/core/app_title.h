// The application title before the first tick names the error box.
#pragma once

#include <string>
#include <string_view>

namespace pirkamero {

// The executable's file name up to its first full stop, every character
// after the first in lower case: "pirkamero.exe" gives "pirkamero".
std::string DefaultTitle(std::string_view executableFileName);

}  // namespace pirkamero
