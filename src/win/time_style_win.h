// The user's long-time style from the regional settings, and the local time.
#pragma once

#include "time_text.h"

namespace pirkamero::win {

// Read again whenever Windows announces a change of settings.
TimeStyle UserTimeStyle();

TimeOfDay LocalTimeOfDay();

// The local time of day, as the log lines are stamped.
class ClockWin final : public Clock {
 public:
  TimeOfDay Now() override { return LocalTimeOfDay(); }
};

}  // namespace pirkamero::win
