// printf-like filling of the few run-time texts that carry one argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pirkamero {

// Replaces the first "%d" with the number.
std::string FillNumber(std::string_view format, std::int64_t value);

// Replaces the first "%s" with the text.
std::string FillText(std::string_view format, std::string_view value);

}  // namespace pirkamero
