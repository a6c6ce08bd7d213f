/*
 * Checks the path from a byte counter to what the user sees. KilobytesOf gives a fractional
 * kilobyte figure, from which the kilobyte text, the megabyte text and the raw percentage are each
 * made, and the percentage is then clamped and sorted into a level with its colour, icon name and
 * warning. Ties are not rounded alike everywhere: whole megabytes and percentages go to the even
 * neighbour, megabytes with one decimal go up. The tables therefore hold many exact ties and range
 * ends, where a change of rule would show first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "level.h"
#include "memory_figures.h"
#include "rounding.h"

namespace pirkamero {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
// One byte short of 4 GiB. In kilobytes this is 4194303.9990234375, which a double holds exactly
// and which rounds to 4194304.
constexpr std::uint64_t kMax32 = 0xFFFFFFFFull;

TEST(Rounding, HalfEvenAndHalfUpDifferOnlyOnTies) {
  struct Case {
    double value;
    std::int64_t even;
    std::int64_t up;
  };
  // Values ending in .5 are exact in binary, so these are true ties. At 12.5 the even neighbour is
  // 12 and the upper one 13, while at 37.5 both rules meet at 38. "Up" means away from zero: -0.5
  // gives -1, where half to even gives 0.
  const Case cases[] = {
      {12.5, 12, 13},
      {37.5, 38, 38},
      {0.5, 0, 1},
      {1.5, 2, 2},
      {2.4999, 2, 2},
      {2.5001, 3, 3},
      {-0.5, 0, -1},
      {-1.5, -2, -2},
      {0.0, 0, 0},
      {99.49, 99, 99},
      {4194303.9990234375, 4194304, 4194304},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfEven(c.value), c.even);
    EXPECT_EQ(RoundHalfUp(c.value), c.up);
  }
}

// Converting a double outside the range of a 64-bit integer is undefined in C++, so the rounding
// must catch such values before the conversion. Too large or too small gives the nearest limit,
// and NaN, which has no nearest limit, gives 0.
TEST(Rounding, SaturatesInsteadOfOverflowing) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(RoundHalfEven(-1e300), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(RoundHalfEven(inf), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(RoundHalfUp(-inf), std::numeric_limits<std::int64_t>::min());
}

TEST(TotalMemoryText, WholeMegabytesRoundHalfToEven) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  // The half megabytes show the tie rule: 2046.5 goes down to 2046 and 2047.5 goes up to 2048, the
  // even neighbour each time.
  const Case cases[] = {
      {2048 * kMiB, "Összes fizikai memória: 2097152 kB (2048 MB)"},
      {2046 * kMiB + kMiB / 2, "Összes fizikai memória: 2095616 kB (2046 MB)"},
      {2047 * kMiB + kMiB / 2, "Összes fizikai memória: 2096640 kB (2048 MB)"},
      {kMax32, "Összes fizikai memória: 4194304 kB (4096 MB)"},
      {64ull * 1024 * kMiB, "Összes fizikai memória: 67108864 kB (65536 MB)"},
      {0, "Összes fizikai memória: 0 kB (0 MB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(TotalMemoryText(KilobytesOf(c.bytes)), c.text);
  }
}

TEST(FreeFigures, KilobytesMegabytesAndPercentOfA2048MBTotal) {
  struct Case {
    double freeMB;
    const char* kb;
    const char* mb;
    std::int64_t percent;
  };
  // The percentage is taken of 2048 MB: 256 MB is 12.5, which goes to 12, and 12.25 MB is about
  // 0.6, which goes to 1. The same 12.25 MB is 12544 kB and, as a tie, 12.3 MB.
  const Case cases[] = {
      {512, "524288", "512.0", 25},     {256, "262144", "256.0", 12},  // 12.5 to even
      {768, "786432", "768.0", 38},                                    // 37.5 to even
      {5, "5120", " 5.0", 0},           {0, "0", " 0.0", 0},
      {0.3, "307", " 0.3", 0},          {12.25, "12544", "12.3", 1},
      {2048, "2097152", "2048.0", 100},
  };
  const double totalKB = KilobytesOf(2048 * kMiB);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeMB);
    // The kilobytes stay fractional here: 0.3 MB is 307.2 kB, and each text does its own rounding
    // from that.
    const double freeKB = c.freeMB * 1024;
    EXPECT_EQ(KilobyteText(freeKB), c.kb);
    EXPECT_EQ(MBText(freeKB), c.mb);
    EXPECT_EQ(PercentRaw(freeKB, totalKB), c.percent);
  }
}

TEST(FreeFigures, MBTextRoundsTiesUpAndPadsToFourCharacters) {
  struct Case {
    double mb;
    const char* text;
  };
  // 12.25 and 0.25 are the telling ties, as half to even would give 12.2 and 0.2. 2.125 is no tie
  // at one decimal and goes down to 2.1. Four characters are a minimum: shorter texts get a
  // leading space, longer ones grow, as when 9.96 becomes 10.0.
  const Case cases[] = {
      {12.25, "12.3"},    {12.75, "12.8"},       {2.125, " 2.1"},           {9.96, "10.0"},
      {0.25, " 0.3"},     {0.15625, " 0.2"},     {1023.99609375, "1024.0"}, {0.0, " 0.0"},
      {4096.0, "4096.0"}, {99999.94, "99999.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mb);
    // Multiplying by 1024 changes only the exponent of a double, so a tie in megabytes is still an
    // exact tie in kilobytes.
    EXPECT_EQ(MBText(c.mb * 1024), c.text);
  }
}

TEST(FreeFigures, BothCountersAtTheUnsigned32BitMaximum) {
  const double totalKB = KilobytesOf(kMax32);
  const double freeKB = KilobytesOf(kMax32);
  EXPECT_EQ(KilobyteText(freeKB), "4194304");
  EXPECT_EQ(MBText(freeKB), "4096.0");
  EXPECT_EQ(PercentRaw(freeKB, totalKB), 100);
}

TEST(FreeFigures, CountersBeyond4GiBAreNotTruncated) {
  // 16 GiB total, 6 GiB free: a 32-bit counter would have given nonsense.
  const double totalKB = KilobytesOf(16ull << 30);
  // 6 GiB does not fit in 32 bits. Cut to that width it would be 2 GiB and read 2097152 kB.
  const double freeKB = KilobytesOf(6ull << 30);
  EXPECT_EQ(KilobyteText(freeKB), "6291456");
  EXPECT_EQ(MBText(freeKB), "6144.0");
  EXPECT_EQ(PercentRaw(freeKB, totalKB), 38);  // 37.5 to even
}

TEST(FreeFigures, DegenerateCountersGiveDefinedFigures) {
  struct Case {
    std::uint64_t total;
    std::uint64_t avail;
    std::int64_t raw;
    int clamped;
  };
  // Free memory may exceed the total. 2070 of 2048 MB is 101.07 per cent and rounds to 101, while
  // 2058 is 100.49 and stays at 100. With a total of one byte the quotient is far beyond 64 bits
  // and ends at the limit.
  const Case cases[] = {
      {0, 0, 0, 0},                                               // nothing known: no NaN
      {0, 1024 * kMiB, 0, 0},                                     // a zero total never divides
      {1, ~0ull, std::numeric_limits<std::int64_t>::max(), 100},  // saturates
      {2048 * kMiB, 2070 * kMiB, 101, 100},  // above the total by more than half a per cent
      {2048 * kMiB, 2058 * kMiB, 100, 100},  // above by less: still 100
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " / " << c.avail);
    const std::int64_t raw = PercentRaw(KilobytesOf(c.avail), KilobytesOf(c.total));
    EXPECT_EQ(raw, c.raw);
    // The clamp has to work on the 64-bit value. If the largest one were first cut to an int it
    // would commonly become -1 and end as 0 instead of 100.
    EXPECT_EQ(ClampPercent(raw), c.clamped);
  }
}

TEST(FreeFigures, ClampKeepsTheRange) {
  const std::pair<std::int64_t, int> cases[] = {
      {-5, 0},    {0, 0},     {55, 55},
      {100, 100}, {101, 100}, {std::numeric_limits<std::int64_t>::min(), 0}};
  for (const auto& [raw, clamped] : cases) EXPECT_EQ(ClampPercent(raw), clamped) << raw;
}

TEST(Level, EveryPercentHasExactlyTheLevelOfItsRange) {
  struct Case {
    int percent;
    Level level;
    Rgb colour;
    const char* icon;
    bool warning;
  };
  // The rows are the two ends of each range, 0 to 9, 10 to 39 and 40 to 100, so a limit moved by
  // one per cent fails here. The warning belongs to the red level alone.
  const Case cases[] = {
      {0, Level::Red, kRed, "RED", true},
      {9, Level::Red, kRed, "RED", true},
      {10, Level::Yellow, kYellow, "YELLOW", false},
      {39, Level::Yellow, kYellow, "YELLOW", false},
      {40, Level::Green, kLime, "GREEN", false},
      {100, Level::Green, kLime, "GREEN", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    const Level level = LevelOf(c.percent);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(LevelColour(level), c.colour);
    EXPECT_EQ(LevelIconName(level), c.icon);
    EXPECT_EQ(WarningShown(level), c.warning);
  }
}

}  // namespace
}  // namespace pirkamero
