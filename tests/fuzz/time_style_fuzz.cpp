// The locale's time format, as nl_langinfo gives it, becoming the style of
// the log's time text: any format, AM and PM strings read without harm and
// give a well-formed time; and for every format the style can express, the
// text is what the C library's strftime writes for that format.
//
// Input: the format, then optionally a zero byte and the AM string, a zero
// byte and the PM string. Its first bytes also choose a format of the
// expressible shape for the comparison with strftime.
#include <langinfo.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "fuzz_check.h"
#include "time_text.h"
#include "utf8.h"

using namespace pirkamero;
using pirkamero::fuzz::ValidUtf8;

namespace {

const TimeOfDay kTimes[] = {{0, 0, 0},  {9, 5, 7},   {11, 59, 59},
                            {12, 0, 0}, {14, 3, 27}, {23, 59, 60}};

std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string_view Field(std::string_view input, int index) {
  for (int i = 0; i < index; ++i) {
    const std::size_t zero = input.find('\0');
    if (zero == std::string_view::npos) return {};
    input.remove_prefix(zero + 1);
  }
  return input.substr(0, input.find('\0'));
}

std::string Strftime(const std::string& format, TimeOfDay time) {
  std::tm tm{};
  tm.tm_hour = time.hour;
  tm.tm_min = time.minute;
  tm.tm_sec = time.second;
  char out[256];
  const std::size_t n = std::strftime(out, sizeof out, format.c_str(), &tm);
  return std::string(out, n);
}

// A format of the shape a style can say: an hour, a separator, minutes,
// the same separator, seconds; a designator before or after a 12-hour
// clock.
void CompareWithStrftime(std::string_view input) {
  auto byte = [&](std::size_t i) -> unsigned {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : 0u;
  };
  static const char* const kHours[] = {"%H", "%I", "%-H", "%-I", "%OH", "%OI", "%k", "%l"};
  const std::string hour = kHours[byte(0) % 8];
  const bool twelve = hour.find_first_of("Il") != std::string::npos;
  const bool spacePadded = hour == "%k" || hour == "%l";

  std::string separator;  // as written in the format
  const unsigned kind = byte(1) % 8;
  if (kind == 0) {
    separator = "%%";
  } else if (kind == 1) {
    separator = byte(2) % 2 == 0 ? "%n" : "%t";
  } else if (kind == 2) {
    separator = "\xC2\xB7";  // a two-byte character
  } else if (kind == 3) {
    separator = "\xE6\x99\x82";  // a three-byte one
  } else {
    const char c = static_cast<char>(byte(2));
    if (c == '\0' || c == '%') return;
    separator = std::string(1, c);
  }
  static const char* const kMinutes[] = {"%M", "%OM"};
  static const char* const kSeconds[] = {"%S", "%OS"};
  std::string clock = hour + separator + kMinutes[byte(3) % 2] + separator + kSeconds[byte(4) % 2];
  std::string format = clock;
  if (twelve) {
    const std::string designator = byte(5) % 2 == 0 ? "%p" : "%P";
    format = byte(5) % 4 < 2 ? clock + " " + designator : designator + " " + clock;
  }
  if (byte(6) % 16 == 0) format = twelve ? "%r" : "%T";

  const TimeStyle style = TimeStyleFromFormat(format, nl_langinfo(AM_STR), nl_langinfo(PM_STR));
  // The program writes a lone digit where %k and %l pad with a space.
  std::string reference = format;
  const std::size_t hourAt = reference.find(hour);
  if (spacePadded && hourAt != std::string::npos) reference.insert(hourAt + 1, "-");
  for (const TimeOfDay time : kTimes) {
    const std::string expected = Strftime(reference, time);
    const std::string actual = TimeText(style, time);
    if (actual != expected) {
      std::fprintf(stderr, "format [%s] at %d:%d:%d: strftime [%s], time text [%s]\n",
                   format.c_str(), time.hour, time.minute, time.second, expected.c_str(),
                   actual.c_str());
    }
    FUZZ_CHECK(actual == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view format = Field(input, 0);
  const std::string_view am = Field(input, 1);
  const std::string_view pm = Field(input, 2);

  const TimeStyle style = TimeStyleFromFormat(format, am, pm);
  for (const TimeOfDay time : kTimes) {
    const std::string text = TimeText(style, time);
    const std::string separator(FirstCharacter(style.separator));
    // Minutes and seconds always show, two digits each, after the hour.
    const std::string tail =
        separator + TwoDigits(time.minute) + separator + TwoDigits(time.second);
    FUZZ_CHECK(text.find(tail) != std::string::npos);
    if (style.twelveHour) {
      const std::string& designator = time.hour < 12 ? style.am : style.pm;
      FUZZ_CHECK(style.designatorFirst
                     ? text.rfind(designator + " ", 0) == 0
                     : text.size() >= designator.size() + 1 &&
                           text.substr(text.size() - designator.size() - 1) == " " + designator);
    } else {
      FUZZ_CHECK(text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail);
    }
    // Text from well-formed pieces stays well-formed: no character is cut.
    if (ValidUtf8(format) && ValidUtf8(am) && ValidUtf8(pm)) FUZZ_CHECK(ValidUtf8(text));
  }
  CompareWithStrftime(input);
  return 0;
}
