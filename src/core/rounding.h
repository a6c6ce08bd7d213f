// Roundings used by the figures. They do not depend on the floating-point
// rounding mode of the thread, so every platform gives the same digits.
#pragma once

#include <cstdint>

namespace pirkamero {

// Nearest whole number, a tie going to the even neighbour. Values beyond the
// range of int64 saturate, NaN gives 0.
std::int64_t RoundHalfEven(double value);

// Nearest whole number, a tie going away from zero; same saturation.
std::int64_t RoundHalfUp(double value);

}  // namespace pirkamero
