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

const QIcon& LevelIcon(Level level) {
  static const QIcon red = Sizes("red");
  static const QIcon yellow = Sizes("yellow");
  static const QIcon green = Sizes("green");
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
