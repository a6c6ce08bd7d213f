/*
 * Checks the small texts that go into the log, the error messages and the title.
 * TimeStyleFromFormat reads a strftime format into a TimeStyle, TimeText writes a time of day in
 * that style, and a time text of this kind opens the line that LogLine puts together. On the error
 * side, IoErrorText turns the outcome of an append into a message, and ErrorReportText decides
 * whether a message gets a closing full stop.
 */
#include <gtest/gtest.h>

#include "app_title.h"
#include "log_file.h"
#include "time_text.h"

namespace pirkamero {
namespace {

TEST(TimeText, FollowsTheRegionalStyle) {
  // The defaults are the base for the other styles, which are copies with a field or two changed.
  // A changed default would therefore show in many rows.
  TimeStyle h24;  // 24-hour, no leading zero, colon
  TimeStyle zero = h24;
  zero.leadingZero = true;
  TimeStyle h12 = h24;
  h12.twelveHour = true;
  TimeStyle h12First = h12;
  h12First.designatorFirst = true;
  h12First.am = "de.";
  h12First.pm = "du.";
  TimeStyle dots = h24;
  dots.separator = ".:";  // only the first character counts
  TimeStyle accented = h24;
  accented.separator = "·x";  // a two-byte first character is kept whole

  struct Case {
    const char* name;
    const TimeStyle& style;
    TimeOfDay time;
    const char* text;
  };
  // The leading zero concerns the hour alone; minutes and seconds have two digits in each style.
  // On the 12-hour clock hours 0 and 12 are both written as 12, so 0:30 is 12:30 AM, and 14
  // becomes 2. The middle dot takes two bytes in UTF-8, and cutting the separator after one byte
  // would leave a broken character.
  const Case cases[] = {
      {"24h", h24, {9, 5, 7}, "9:05:07"},
      {"24h afternoon", h24, {14, 3, 27}, "14:03:27"},
      {"24h midnight", h24, {0, 0, 0}, "0:00:00"},
      {"leading zero", zero, {9, 5, 7}, "09:05:07"},
      {"12h morning", h12, {9, 5, 7}, "9:05:07 AM"},
      {"12h midnight is 12 AM", h12, {0, 30, 0}, "12:30:00 AM"},
      {"12h noon is 12 PM", h12, {12, 0, 0}, "12:00:00 PM"},
      {"12h evening", h12, {23, 59, 59}, "11:59:59 PM"},
      {"designator first", h12First, {14, 3, 27}, "du. 2:03:27"},
      {"designator first morning", h12First, {1, 2, 3}, "de. 1:02:03"},
      {"first character of separator", dots, {9, 5, 7}, "9.05.07"},
      {"multibyte separator", accented, {9, 5, 7}, "9·05·07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeText(c.style, c.time), c.text);
  }
}

TEST(TimeStyleFromFormat, ReadsTheLocaleFormats) {
  struct Case {
    const char* format;
    bool leadingZero;
    const char* separator;
    bool twelveHour;
    bool designatorFirst;
    // These defaults let a row leave out the designators; only the row with %P, which asks for
    // small letters, names its own.
    const char* am = "AM";
    const char* pm = "PM";
  };
  const Case cases[] = {
      {"%H:%M:%S", true, ":", false, false},  // hu_HU, de_DE
      {"%T", true, ":", false, false},        // C
      {"%r", true, ":", true, false},         // en_US: %I:%M:%S %p
      {"%I:%M:%S %p", true, ":", true, false},
      {"%l:%M:%S %p", false, ":", true, false},
      {"%p %I時%M分%S秒", true, "時", true, true},  // ja_JP style, designator first
      {"%k.%M.%S", false, ".", false, false},
      {"%-H:%M:%S", false, ":", false, false},
      {"%I:%M:%S %P", true, ":", true, false, "am", "pm"},  // small letters, as strftime
      {"%H%%%M%%%S", true, "%", false, false},              // the escapes strftime knows
      {"%-H%n%M%n%S", false, "\n", false, false},
      {"%H%t%M%t%S", true, "\t", false, false},
      {"%%T %H.%M.%S", true, ".", false, false},  // "%%T" is no %T
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const TimeStyle style = TimeStyleFromFormat(c.format, "AM", "PM");
    EXPECT_EQ(style.leadingZero, c.leadingZero);
    EXPECT_EQ(style.separator, c.separator);
    EXPECT_EQ(style.twelveHour, c.twelveHour);
    EXPECT_EQ(style.designatorFirst, c.designatorFirst);
    EXPECT_EQ(style.am, c.am);
    EXPECT_EQ(style.pm, c.pm);
  }
}

TEST(LogLine, MatchesTheFileFormat) {
  EXPECT_EQ(LogLine("14:03:27", "524288", "512.0", "25"),
            "14:03:27 Szabad memória: 524288 kB (512.0 MB) 25%");
  // The texts go in as they are given, so the padding of " 5.0" shows as a space after the
  // bracket.
  EXPECT_EQ(LogLine("14:03:27", "5120", " 5.0", "0"),
            "14:03:27 Szabad memória: 5120 kB ( 5.0 MB) 0%");
}

TEST(IoErrorText, MapsEveryOutcomeToTheRunTimeMessage) {
  struct Case {
    AppendOutcome outcome;
    const char* text;  // nullptr: no error
  };
  // A failed open carries no code of its own and reads as error 103. For a failed write, codes 2,
  // 4 and 5 have worded messages, and the others in the table show their number.
  const Case cases[] = {
      {AppendOutcome::Ok(), nullptr},
      {AppendOutcome::OpenFailed(), "I/O error 103"},
      {AppendOutcome::WriteFailed(2), "The specified file was not found"},
      {AppendOutcome::WriteFailed(4), "Too many open files"},
      {AppendOutcome::WriteFailed(5), "File access denied"},
      {AppendOutcome::WriteFailed(112), "I/O error 112"},
      {AppendOutcome::WriteFailed(32), "I/O error 32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome.code);
    const auto text = IoErrorText(c.outcome);
    if (c.text == nullptr) {
      EXPECT_FALSE(text.has_value());
    } else {
      // ASSERT leaves the test at once if there is no text, because reading an empty optional on
      // the next line would be undefined.
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.text);
    }
  }
}

TEST(ErrorReportText, AddsAFullStopAfterCharactersAboveIt) {
  struct Case {
    const char* message;
    const char* shown;
  };
  // The last character is compared with the full stop by its code, not by whether it is
  // punctuation. A slash is one above and gets a full stop, while a dash, an apostrophe and an
  // exclamation mark lie below and do not. An empty message has no last character and stays empty.
  const Case cases[] = {
      {"I/O error 103", "I/O error 103."},                                     // digit
      {"Invalid data type for 'Kolbrix'", "Invalid data type for 'Kolbrix'"},  // ' is below .
      {"File access denied", "File access denied."},
      {"Already ends.", "Already ends."},
      {"Ends with a slash/", "Ends with a slash/."},  // '/' is just above '.'
      {"Ends with a dash-", "Ends with a dash-"},     // '-' is just below
      {"Figyelem!", "Figyelem!"},
      {"érték", "érték."},  // a multibyte last letter
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorReportText(c.message), c.shown);
  }
}

// The folder is dropped at either kind of slash, and the name is cut at its first full stop, so
// ".v2.EXE" goes as a whole. The first letter keeps its case and the rest become small: PirkaMero
// gives Pirkamero.
TEST(DefaultTitle, IsTheFileNameUpToTheFirstFullStopInLowerCase) {
  EXPECT_EQ(DefaultTitle("pirkamero.exe"), "pirkamero");
  EXPECT_EQ(DefaultTitle("C:\\Program Files\\PirkaMero.v2.EXE"), "Pirkamero");
  EXPECT_EQ(DefaultTitle("/usr/bin/pirkamero"), "pirkamero");
}

}  // namespace
}  // namespace pirkamero
