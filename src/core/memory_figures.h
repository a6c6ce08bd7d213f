// From the operating system's two memory counters to every figure shown.
#pragma once

#include <cstdint>
#include <string>

namespace pirkamero {

// Byte counts as the platform reports them; 64-bit end to end, so machines
// with more than 4 GiB get the right total and percentage.
struct MemoryCounters {
  std::uint64_t totalBytes = 0;
  std::uint64_t availBytes = 0;
};

// Kilobytes with the fraction kept (bytes / 1024 as a 64-bit real).
double KilobytesOf(std::uint64_t bytes);

// FreeKB as a whole percentage of TotalKB: ratio, x100, half-even, each step
// a 64-bit real. A total of 0 gives 0.
std::int64_t PercentRaw(double freeKB, double totalKB);

// FreePercentRaw clamped into 0..100.
int ClampPercent(std::int64_t percentRaw);

// Whole kilobytes, ties to even: "524288".
std::string KilobyteText(double kilobytes);

// Free megabytes with one decimal, a tie going up, padded to four
// characters: " 5.0", "12.3", "4096.0".
std::string MBText(double freeKB);

// Label2: "Összes fizikai memória: 2097152 kB (2048 MB)".
std::string TotalMemoryText(double totalKB);

}  // namespace pirkamero
