#include "memory_figures.h"

#include <cmath>

#include "rounding.h"
#include "ui_strings.h"

namespace pirkamero {

double KilobytesOf(std::uint64_t bytes) {
  return static_cast<double>(bytes) / 1024.0;
}

std::int64_t PercentRaw(double freeKB, double totalKB) {
  if (!(totalKB > 0.0)) return 0;
  const double ratio = freeKB / totalKB;
  const double product = ratio * 100.0;
  return RoundHalfEven(product);
}

int ClampPercent(std::int64_t percentRaw) {
  if (percentRaw < 0) return 0;
  if (percentRaw > 100) return 100;
  return static_cast<int>(percentRaw);
}

std::string KilobyteText(double kilobytes) {
  return std::to_string(RoundHalfEven(kilobytes));
}

std::string MBText(double freeKB) {
  // Tenths of a megabyte. freeKB is a dyadic fraction, so scaling by 10/1024
  // stays exact for any realistic memory size and a tie is seen as a tie.
  const std::int64_t tenths = RoundHalfUp(freeKB * 10.0 / 1024.0);
  const bool negative = tenths < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
  std::string out = negative ? "-" : "";
  out += std::to_string(magnitude / 10);
  out += '.';
  out += static_cast<char>('0' + magnitude % 10);
  if (out.size() < 4) out.insert(0, 4 - out.size(), ' ');
  return out;
}

std::string TotalMemoryText(double totalKB) {
  std::string out(text::kTotalPrefix);
  out += KilobyteText(totalKB);
  out += text::kKbOpen;
  out += std::to_string(RoundHalfEven(totalKB / 1024.0));
  out += text::kMbClose;
  return out;
}

}  // namespace pirkamero
