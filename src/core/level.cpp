/*
 * Maps a free percentage to a level, and a level to its colour and icon name.
 */
#include "level.h"

namespace pirkamero {

Level LevelOf(int freePercent) {
  if (freePercent < 10) return Level::Red;
  if (freePercent < 40) return Level::Yellow;
  return Level::Green;
}

Rgb LevelColour(Level level) {
  switch (level) {
    case Level::Red:
      return kRed;
    case Level::Yellow:
      return kYellow;
    case Level::Green:
      // Green leaves the switch, so every path returns a value.
      break;
  }
  return kLime;
}

std::string_view LevelIconName(Level level) {
  switch (level) {
    case Level::Red:
      return "RED";
    case Level::Yellow:
      return "YELLOW";
    case Level::Green:
      break;
  }
  return "GREEN";
}

}  // namespace pirkamero
