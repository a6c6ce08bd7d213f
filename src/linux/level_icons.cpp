#include "level_icons.h"

namespace pirkamero::linux_edition {

const QIcon& LevelIcon(Level level) {
  static const QIcon red(":/art/red.png");
  static const QIcon yellow(":/art/yellow.png");
  static const QIcon green(":/art/green.png");
  switch (level) {
    case Level::Red:
      return red;
    case Level::Yellow:
      return yellow;
    case Level::Green:
      break;
  }
  return green;
}

const QIcon& MainIcon() {
  static const QIcon icon(":/art/mainicon.png");
  return icon;
}

}  // namespace pirkamero::linux_edition
