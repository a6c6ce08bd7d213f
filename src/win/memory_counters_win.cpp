/*
 * Samples total and available physical memory, in bytes, and turns a failed system call into a
 * failed sample.
 */
#include "memory_counters_win.h"

#include <string>

#include "win_api.h"

namespace pirkamero::win {

CounterSample MemoryCountersWin::Read() {
  MEMORYSTATUSEX status{};
  // The call fails unless the size is set first.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) {
    return CounterSample::Failed("GlobalMemoryStatusEx failed, error " +
                                 std::to_string(GetLastError()));
  }
  return CounterSample::Of({status.ullTotalPhys, status.ullAvailPhys});
}

}  // namespace pirkamero::win
