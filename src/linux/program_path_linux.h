// The full path of the running program.
#pragma once

#include <string>

namespace pirkamero::linux {

// From /proc/self/exe; "" when it cannot be read.
std::string ProgramPath();

}  // namespace pirkamero::linux
