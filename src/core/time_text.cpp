#include "time_text.h"

#include "utf8.h"

namespace pirkamero {
namespace {

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string TimeText(const TimeStyle& style, TimeOfDay time) {
  int hour = time.hour;
  if (style.twelveHour) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  const std::string_view separator = FirstCharacter(style.separator);
  std::string clock;
  if (style.leadingZero || hour >= 10) {
    AppendTwoDigits(clock, hour);
  } else {
    clock += static_cast<char>('0' + hour);
  }
  clock += separator;
  AppendTwoDigits(clock, time.minute);
  clock += separator;
  AppendTwoDigits(clock, time.second);
  if (!style.twelveHour) return clock;

  const std::string& designator = time.hour >= 12 ? style.pm : style.am;
  return style.designatorFirst ? designator + " " + clock : clock + " " + designator;
}

TimeStyle TimeStyleFromFormat(std::string_view format, std::string_view am, std::string_view pm) {
  TimeStyle style;
  style.am = std::string(am);
  style.pm = std::string(pm);
  // Expand the composite conversions first.
  std::string expanded;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const char c = format[i + 1];
      if (c == '%') {  // a literal percent sign: "%%T" is no %T
        expanded += "%%";
        ++i;
        continue;
      }
      if (c == 'T') {
        expanded += "%H:%M:%S";
        ++i;
        continue;
      }
      if (c == 'r') {
        expanded += "%I:%M:%S %p";
        ++i;
        continue;
      }
      if (c == 'R') {
        expanded += "%H:%M";
        ++i;
        continue;
      }
    }
    expanded += format[i];
  }

  std::size_t hourAt = std::string::npos;
  std::size_t designatorAt = std::string::npos;
  for (std::size_t i = 0; i + 1 < expanded.size(); ++i) {
    if (expanded[i] != '%') continue;
    std::size_t conv = i + 1;
    // Flags and the alternative-digits modifiers of glibc: %-H, %OH, %EH.
    bool noPad = false;
    while (conv < expanded.size() &&
           (expanded[conv] == '-' || expanded[conv] == '_' || expanded[conv] == 'O' ||
            expanded[conv] == 'E' || expanded[conv] == '0')) {
      if (expanded[conv] == '-' || expanded[conv] == '_') noPad = true;
      ++conv;
    }
    if (conv >= expanded.size()) break;
    const char c = expanded[conv];
    if (hourAt == std::string::npos && (c == 'H' || c == 'I' || c == 'k' || c == 'l')) {
      hourAt = i;
      style.twelveHour = (c == 'I' || c == 'l');
      style.leadingZero = (c == 'H' || c == 'I') && !noPad;
      // The separator is what follows the hour, up to the next conversion;
      // %%, %n and %t write a percent sign, a new line and a tab.
      std::size_t after = conv + 1;
      std::size_t end = expanded.find('%', after);
      std::string_view sep = std::string_view(expanded).substr(
          after, (end == std::string::npos ? expanded.size() : end) - after);
      if (!sep.empty()) {
        style.separator = std::string(FirstCharacter(sep));
      } else if (end != std::string::npos && end + 1 < expanded.size()) {
        const char literal = expanded[end + 1];
        const char written = literal == 'n' ? '\n' : literal == 't' ? '\t' : literal;
        if (written != literal || literal == '%') style.separator.assign(1, written);
      }
    } else if (designatorAt == std::string::npos && (c == 'p' || c == 'P')) {
      designatorAt = i;
      // %P is the designator in small letters ("pm"), as the C library
      // writes it; only ASCII letters change, byte by byte.
      if (c == 'P') {
        for (std::string* designator : {&style.am, &style.pm}) {
          for (char& letter : *designator) {
            if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
          }
        }
      }
    }
    i = conv;
  }
  // A 24-hour format with a designator, or a 12-hour one without, is still
  // shown as the format says: the designator goes with the 12-hour clock.
  if (style.twelveHour && designatorAt != std::string::npos && hourAt != std::string::npos) {
    style.designatorFirst = designatorAt < hourAt;
  }
  return style;
}

}  // namespace pirkamero
