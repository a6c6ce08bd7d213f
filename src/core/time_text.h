// The time of day in the user's regional long-time style.
#pragma once

#include <string>
#include <string_view>

namespace pirkamero {

struct TimeOfDay {
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
};

struct TimeStyle {
  bool leadingZero = false;     // "09:05:07" rather than "9:05:07"
  std::string separator = ":";  // only its first character is used
  bool twelveHour = false;
  bool designatorFirst = false;  // "AM 9:05:07" rather than "9:05:07 AM"
  std::string am = "AM";
  std::string pm = "PM";
  friend bool operator==(const TimeStyle&, const TimeStyle&) = default;
};

// Port: the clock the log lines are stamped from; tests give a fixed one.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
};

// "14:03:27", "09:05:07", "9:05:07 AM".
std::string TimeText(const TimeStyle& style, TimeOfDay time);

// Reads a strftime-style time format, such as the C library gives for a
// locale ("%H:%M:%S", "%I:%M:%S %p", "%r", "%T"), into a style.
TimeStyle TimeStyleFromFormat(std::string_view format, std::string_view am, std::string_view pm);

}  // namespace pirkamero
