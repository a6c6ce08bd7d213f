// The red / yellow / green level taken from the whole free percentage.
#pragma once

#include <cstdint>
#include <string_view>

namespace pirkamero {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kLime{0, 255, 0};

enum class Level { Red, Yellow, Green };

// FreePercent 0..9 red, 10..39 yellow, 40..100 green.
Level LevelOf(int freePercent);

// Foreground colour of Gauge1 at the level.
Rgb LevelColour(Level level);

// Name of the icon resource of the level: "RED", "YELLOW", "GREEN".
std::string_view LevelIconName(Level level);

// Label7, the warning, is shown only at red.
inline bool WarningShown(Level level) {
  return level == Level::Red;
}

}  // namespace pirkamero
