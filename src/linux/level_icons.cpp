#include "level_icons.h"

namespace pirkamero::linux_edition {
namespace {

// Every tray size, each drawn at its size: panels and HiDPI screens pick
// the one they need instead of scaling one picture.
QIcon Sizes(const QString& name) {
  QIcon icon(":/art/" + name + ".png");
  for (const int size : {16, 22, 24, 48, 64}) {
    icon.addFile(QString(":/art/%1-%2.png").arg(name).arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace

// Each level's pictures are decoded when that level is first shown: most
// runs never leave green, and the others' would only sit in memory.
const QIcon& LevelIcon(Level level) {
  switch (level) {
    case Level::Red: {
      static const QIcon red = Sizes("red");
      return red;
    }
    case Level::Yellow: {
      static const QIcon yellow = Sizes("yellow");
      return yellow;
    }
    case Level::Green:
      break;
  }
  static const QIcon green = Sizes("green");
  return green;
}

const QIcon& MainIcon() {
  static const QIcon icon(":/art/mainicon.png");
  return icon;
}

}  // namespace pirkamero::linux_edition
