// The memory counters from /proc/meminfo.
#pragma once

#include <string>
#include <string_view>

#include "monitor.h"
#include "unique_fd.h"

namespace pirkamero::linux {

// MemTotal and MemAvailable of a meminfo text, in bytes; what `free` calls
// available. A text without both, or with a figure that is not a kB count,
// gives a failed sample naming what was wrong.
CounterSample ParseMeminfo(std::string_view text);

class MemoryCountersLinux : public MemoryCounterSource {
 public:
  explicit MemoryCountersLinux(std::string path = "/proc/meminfo") : path_(std::move(path)) {}
  CounterSample Read() override;

 private:
  CounterSample ReadOpenFile();

  std::string path_;
  UniqueFd fd_;       // open between good reads
  std::string text_;  // the last text read, its capacity reused
};

}  // namespace pirkamero::linux
