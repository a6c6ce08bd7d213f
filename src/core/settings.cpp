/*
 * Maps slider positions to an interval and an alpha byte, and keeps one flag from which both
 * logging checks are derived.
 */
#include "settings.h"

#include "ui_strings.h"

namespace pirkamero {

std::uint32_t IntervalForPosition(int position) {
  return static_cast<std::uint32_t>(position) * 200u;
}

std::string IntervalCaption(std::uint32_t intervalMs) {
  std::string out(text::kIntervalPrefix);
  out += std::to_string(intervalMs);
  out += text::kIntervalSuffix;
  return out;
}

std::uint8_t AlphaForPosition(int position) {
  // Positions 0 to 10 give 5 to 255; 11 would make 280 and wrap to 24.
  return static_cast<std::uint8_t>(position * 25 + 5);
}

LoggingSwitch::Checks LoggingSwitch::CheckBox1Click(bool boxChecked) {
  logEnabled_ = boxChecked;
  return Current();
}

LoggingSwitch::Checks LoggingSwitch::OnLoggingItemClicked() {
  return CheckBox1Click(!logEnabled_);
}

}  // namespace pirkamero
