// The physical memory counters from GlobalMemoryStatusEx (64-bit).
#pragma once

#include "monitor.h"

namespace pirkamero::win {

class MemoryCountersWin final : public MemoryCounterSource {
 public:
  CounterSample Read() override;
};

}  // namespace pirkamero::win
