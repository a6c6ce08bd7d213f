// The user's long-time style from the regional settings, and the local time.
#pragma once

#include "time_text.h"

namespace pirkamero::win {

// Read again whenever Windows announces a change of settings.
TimeStyle UserTimeStyle();

TimeOfDay LocalTimeOfDay();

}  // namespace pirkamero::win
