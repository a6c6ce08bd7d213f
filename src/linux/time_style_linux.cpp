#include "time_style_linux.h"

#include <langinfo.h>

#include <ctime>

namespace pirkamero::linux {

TimeStyle UserTimeStyle() {
  return TimeStyleFromFormat(nl_langinfo(T_FMT), nl_langinfo(AM_STR), nl_langinfo(PM_STR));
}

TimeOfDay ClockLinux::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r reads the time zone once per process; tzset reads it again
  // (TZ, or /etc/localtime when that changed), so a zone set while the
  // program runs reaches the next line of the log, as on Windows.
  tzset();
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace pirkamero::linux
