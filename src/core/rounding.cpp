/*
 * Rounds doubles to int64 by splitting off the fraction with floor, then passes the whole part
 * through Saturate, so no out-of-range value reaches the cast.
 */
#include "rounding.h"

#include <cmath>
#include <limits>

namespace pirkamero {
namespace {

// 2^63 as a double; the first value that no longer fits an int64.
constexpr double kTwoTo63 = 9223372036854775808.0;

std::int64_t Saturate(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
  // Strictly less, because -2^63 itself still fits; casting anything beyond the range would be
  // undefined behaviour.
  if (whole < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(whole);
}

}  // namespace

std::int64_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return Saturate(value);
  const double floor = std::floor(value);
  const double fraction = value - floor;  // exact for every finite double
  double whole = floor;
  if (fraction > 0.5) {
    whole = floor + 1.0;
  } else if (fraction == 0.5) {
    // For -2.5 the floor is -3, which is odd, so the result is -2.
    whole = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  }
  return Saturate(whole);
}

std::int64_t RoundHalfUp(double value) {
  if (!std::isfinite(value)) return Saturate(value);
  // Works on the magnitude so that ties leave zero on both sides: -2.5 becomes 2.5, then 3, then
  // -3.
  const double magnitude = std::fabs(value);
  const double floor = std::floor(magnitude);
  const double whole = (magnitude - floor >= 0.5) ? floor + 1.0 : floor;
  return Saturate(value < 0 ? -whole : whole);
}

}  // namespace pirkamero
