// The conversion of the log's text to a code page: the real one under Wine,
// and the flags each code page is asked with against Windows' rules.
#include <gtest/gtest.h>

#include "win_text.h"

namespace pirkamero::win {
namespace {

TEST(WinTextTest, ConvertsToTheGivenCodePage) {
  struct Case {
    UINT codePage;
    const char* utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {1250, "Szabad mem\xC3\xB3ria", "Szabad mem\xF3ria"},  // ó
      {1250, "Pirkam\xC3\xA9r\xC5\x91", "Pirkam\xE9r\xF5"},  // ő exists in 1250
      {1252, "Szabad mem\xC3\xB3ria", "Szabad mem\xF3ria"},
      {1252, "Pirkam\xC3\xA9r\xC5\x91", "Pirkam\xE9r?"},  // and lacks in 1252: no look-alike o
      {CP_UTF8, "Szabad mem\xC3\xB3ria", "Szabad mem\xC3\xB3ria"},
      {CP_UTF8, "Pirkam\xC3\xA9r\xC5\x91 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "Pirkam\xC3\xA9r\xC5\x91 \xE2\x82\xAC \xF0\x9F\x98\x80"},  // also beyond 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codePage << ": " << c.utf8);
    const CodePageText text = ToCodePage(c.utf8, c.codePage);
    EXPECT_EQ(text.bytes, c.bytes);
    EXPECT_EQ(text.error, static_cast<DWORD>(ERROR_SUCCESS));
  }
}

TEST(WinTextTest, AnEmptyTextIsNoFailure) {
  const CodePageText text = ToCodePage("", CP_UTF8);
  EXPECT_EQ(text.bytes, "");
  EXPECT_EQ(text.error, static_cast<DWORD>(ERROR_SUCCESS));
}

// What Windows lets a conversion to each code page be asked for; Wine takes
// any flag for any code page, so the system's conversion cannot show it.
enum class Allowed { Any, ZeroOrInvalidChars, Zero };

struct AsWindows {
  static inline Allowed allowed = Allowed::Any;
  static inline DWORD flagsAsked = 0;

  // Stands in for the bytes too: Wine lacks some of these code pages, and
  // the text here is ASCII.
  static int WINAPI Convert(UINT, DWORD flags, LPCWCH wide, int wideLength, LPSTR out, int outSize,
                            LPCCH, LPBOOL) {
    flagsAsked = flags;
    const bool refused =
        (allowed == Allowed::Zero && flags != 0) ||
        (allowed == Allowed::ZeroOrInvalidChars && (flags & ~WC_ERR_INVALID_CHARS));
    if (refused) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    if (outSize == 0) return wideLength;
    if (outSize < wideLength) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    for (int i = 0; i < wideLength; ++i) out[i] = static_cast<char>(wide[i]);
    return wideLength;
  }
};

TEST(WinTextTest, EachCodePageIsAskedWithTheFlagsWindowsAllows) {
  struct Case {
    UINT codePage;
    Allowed allowed;
  };
  const Case cases[] = {
      {CP_UTF8, Allowed::ZeroOrInvalidChars},  // "Use Unicode UTF-8 for worldwide language support"
      {54936, Allowed::ZeroOrInvalidChars},    // GB18030
      {50220, Allowed::Zero},
      {50221, Allowed::Zero},
      {50222, Allowed::Zero},
      {50225, Allowed::Zero},
      {50227, Allowed::Zero},
      {50229, Allowed::Zero},
      {52936, Allowed::Zero},
      {57002, Allowed::Zero},
      {57006, Allowed::Zero},
      {57011, Allowed::Zero},
      {65000, Allowed::Zero},  // UTF-7
      {42, Allowed::Zero},     // Symbol
      {1250, Allowed::Any},
      {1252, Allowed::Any},
      {932, Allowed::Any},
      {57001, Allowed::Any},  // just outside the range that takes none
      {57012, Allowed::Any},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    AsWindows::allowed = c.allowed;
    const CodePageText text = ToCodePage("Szabad memoria", c.codePage, &AsWindows::Convert);
    EXPECT_EQ(text.bytes, "Szabad memoria");
    EXPECT_EQ(text.error, static_cast<DWORD>(ERROR_SUCCESS));
    // Where the choice is there, no look-alike letters.
    if (c.allowed == Allowed::Any) {
      EXPECT_EQ(AsWindows::flagsAsked, static_cast<DWORD>(WC_NO_BEST_FIT_CHARS));
    }
  }
}

TEST(WinTextTest, ARefusedConversionGivesNoBytesAndTheSystemsCode) {
  struct Refusing {
    static int WINAPI Convert(UINT, DWORD, LPCWCH, int, LPSTR, int, LPCCH, LPBOOL) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  };
  const CodePageText text = ToCodePage("Szabad memoria", 1252, &Refusing::Convert);
  EXPECT_EQ(text.bytes, "");
  EXPECT_EQ(text.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace pirkamero::win
