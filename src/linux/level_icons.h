// The level pictures (the pie in lime, yellow or red) from the resources.
#pragma once

#include <QIcon>

#include "level.h"

namespace pirkamero::linux_edition {

// Loaded once and kept.
const QIcon& LevelIcon(Level level);

// The application icon, the memory chip.
const QIcon& MainIcon();

}  // namespace pirkamero::linux_edition
