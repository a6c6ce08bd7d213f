// The help message of the "Súgó" item.
#pragma once

#include "win_api.h"

namespace pirkamero::win {

// A task dialog where the common controls offer one, otherwise a plain
// information box; returns when the user closes it.
void ShowHelpMessage(HWND owner);

}  // namespace pirkamero::win
