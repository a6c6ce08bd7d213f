/*
 * Asks Windows for the user's regional settings one by one and builds a TimeStyle from the
 * answers, its texts in UTF-8; the local time is read separately.
 */
#include "time_style_win.h"

#include <string>

#include "win_api.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

std::wstring LocaleValue(LCTYPE type) {
  wchar_t buffer[LOCALE_NAME_MAX_LENGTH + 80] = {};
  const int length =
      GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, static_cast<int>(std::size(buffer)));
  // The length counts the terminating zero, so only a failure gives 0; a failure and an empty
  // setting both come back as an empty string.
  return length > 0 ? std::wstring(buffer) : std::wstring();
}

}  // namespace

TimeStyle UserTimeStyle() {
  TimeStyle style;
  style.leadingZero = LocaleValue(LOCALE_ITLZERO) == L"1";
  style.twelveHour = LocaleValue(LOCALE_ITIME) == L"0";
  style.designatorFirst = LocaleValue(LOCALE_ITIMEMARKPOSN) == L"1";
  const std::wstring separator = LocaleValue(LOCALE_STIME);
  if (!separator.empty()) style.separator = Narrow(separator);
  style.am = Narrow(LocaleValue(LOCALE_S1159));
  style.pm = Narrow(LocaleValue(LOCALE_S2359));
  return style;
}

TimeOfDay LocalTimeOfDay() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond};
}

}  // namespace pirkamero::win
