// The locale's time style and the local clock.
#pragma once

#include "time_text.h"

namespace pirkamero::linux_edition {

// The time style of the current LC_TIME locale; the program calls
// setlocale(LC_ALL, "") at start, so this is the user's.
TimeStyle LocaleTimeStyle();

// The clock the log lines are stamped from; tests give a fixed one.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
};

class LocalClock : public Clock {
 public:
  TimeOfDay Now() override;
};

}  // namespace pirkamero::linux_edition
