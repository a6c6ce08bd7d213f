// The locale's time style and the local clock.
#pragma once

#include "time_text.h"

namespace pirkamero::linux {

// The time style of the current LC_TIME locale; the program calls
// setlocale(LC_ALL, "") at start, so this is the user's.
TimeStyle UserTimeStyle();

// The local time of day, in the time zone of the moment.
class ClockLinux : public Clock {
 public:
  TimeOfDay Now() override;
};

}  // namespace pirkamero::linux
