// The common-controls library, loaded only when the first window that
// needs its controls is built: a program that stays in the notification
// area never maps it.
#pragma once

#include "handles.h"

namespace pirkamero::win {

// Loads the library (version 6, as the manifest binds it) and registers
// the slider and standard classes. Empty when it could not be loaded.
UniqueModule LoadCommonControls();

}  // namespace pirkamero::win
