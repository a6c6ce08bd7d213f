#include "level_icons.h"

#include <QImageReader>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "desktop_entry.h"

namespace pirkamero::linux {
namespace {

// Every tray size, each drawn at its size: panels and HiDPI screens pick
// the one they need instead of scaling one picture.
QIcon Sizes(const QString& name) {
  QIcon icon(ArtPicture(name + ".png"));
  for (const int size : {16, 22, 24, 48, 64}) {
    icon.addPixmap(ArtPicture(QString("%1-%2.png").arg(name).arg(size)));
  }
  return icon;
}

}  // namespace

QPixmap ArtPicture(const QString& file) {
  // Told the format and not to guess, the reader uses Qt's own decoder.
  // Left to guess (as QIcon and QPixmap do from a file name), it loads every
  // image format plugin to ask each whether it knows the data.
  QImageReader reader(":/art/" + file, file.section('.', -1).toLatin1());
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

// Each level's pictures are decoded when that level is first shown: most
// runs never leave green, and the others' would only sit in memory.
const QIcon& LevelIcon(Level level) {
  static std::array<std::optional<QIcon>, 3> icons;
  std::optional<QIcon>& icon = icons[static_cast<std::size_t>(level)];
  if (!icon) icon = Sizes(LevelPictureName(LevelIconName(level)));
  return *icon;
}

QString LevelPictureName(std::string_view iconName) {
  return QString::fromLatin1(iconName.data(), static_cast<qsizetype>(iconName.size())).toLower();
}

QString NotificationIconName() {
  return QString::fromUtf8(kAppId.data(), static_cast<qsizetype>(kAppId.size())) + "-" +
         LevelPictureName(LevelIconName(Level::Red));
}

const QIcon& MainIcon() {
  static const QIcon icon(ArtPicture("mainicon.png"));
  return icon;
}

}  // namespace pirkamero::linux
