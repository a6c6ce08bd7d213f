// The level pictures (the pie in lime, yellow or red) from the resources.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <string_view>

#include "level.h"

namespace pirkamero::linux {

// One of the pictures embedded in the program, by its file name ("red-16.png",
// "logo.bmp"), decoded by the format its name gives.
QPixmap ArtPicture(const QString& file);

// The level's pictures are named after its icon (LevelIconName) in lower
// case: "red", "yellow", "green" ("red-16.png"...).
QString LevelPictureName(std::string_view iconName);
// Loaded once and kept.
const QIcon& LevelIcon(Level level);

// The name the red level's pie is installed under in the icon theme (the
// application id, "-red"): the low-memory notification's icon.
QString NotificationIconName();

// The application icon, the memory chip.
const QIcon& MainIcon();

}  // namespace pirkamero::linux
