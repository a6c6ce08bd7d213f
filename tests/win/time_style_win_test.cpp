// The regional time style read from Wine's locale data.
#include <gtest/gtest.h>

#include "time_style_win.h"
#include "win_api.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

std::wstring LocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
  return name;
}

std::wstring TimeFormat() {
  wchar_t format[80] = {};
  // If the call fails, the zeroed buffer yields an empty string, which the test below rejects
  // before using it.
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIMEFORMAT, format, 80);
  return format;
}

// The separate settings agree with the long-time picture of the locale.
TEST(TimeStyleWinTest, AgreesWithTheLocaleTimeFormat) {
  const std::wstring format = TimeFormat();
  ASSERT_FALSE(format.empty());
  const TimeStyle style = UserTimeStyle();
  SCOPED_TRACE(Narrow(format));
  // In a Windows time picture, lowercase h is the twelve-hour clock and uppercase H the
  // twenty-four-hour one.
  EXPECT_EQ(style.twelveHour, format.find(L'h') != std::wstring::npos);
  EXPECT_EQ(style.leadingZero,
            format.find(L"hh") != std::wstring::npos || format.find(L"HH") != std::wstring::npos);
  const std::size_t hour = format.find_first_of(L"hH");
  const std::size_t mark = format.find(L't');
  // A picture without t has no AM/PM mark, so there is no order to compare.
  if (mark != std::wstring::npos) {
    EXPECT_EQ(style.designatorFirst, mark < hour);
  }
  const std::size_t minute = format.find(L'm');
  // Searching back from the first m finds the last hour letter, and the character after it starts
  // the separator. In "HH:mm:ss" the m is at 3 and the last H at 1, so index 2 gives ":".
  EXPECT_EQ(Widen(style.separator).front(), format[format.find_last_of(L"hH", minute) + 1]);
}

TEST(TimeStyleWinTest, EnglishGivesTwelveHoursAfterTheTime) {
  if (LocaleName() != L"en-US") GTEST_SKIP() << Narrow(LocaleName());
  const TimeStyle style = UserTimeStyle();
  // The hour has no leading zero, while minutes and seconds keep two digits; below, 14 becomes 14
  // - 12 = 2 with PM.
  EXPECT_EQ(TimeText(style, {9, 5, 7}), "9:05:07 AM");
  EXPECT_EQ(TimeText(style, {14, 3, 27}), "2:03:27 PM");
}

TEST(TimeStyleWinTest, HungarianGivesTwentyFourHours) {
  // The expected text holds for this locale alone, so under another one the test is skipped rather
  // than failed.
  if (LocaleName() != L"hu-HU") GTEST_SKIP() << Narrow(LocaleName());
  EXPECT_EQ(TimeText(UserTimeStyle(), {9, 5, 7}), "9:05:07");
}

}  // namespace
}  // namespace pirkamero::win
