/*
 * Runs Autostart against a fake store that can be told to refuse reads, writes or deletes, and
 * compares the outcome, which is the state of the box and an optional error text. The fake also
 * records writes, deletes and open keys, so a test can check what a start or a click left behind.
 * The RunValue tests at the end use no store: they pass raw registry bytes to StoredRunValue and
 * paths to QuotedRunValue.
 */
#include <gtest/gtest.h>

#include "autostart.h"
#include "fakes.h"

namespace pirkamero {
namespace {

using testing::FakeAutostartStore;

const std::string kOurValue = "\"C:\\Program Files\\Pirkamero\\pirkamero.exe\"";

class AutostartTest : public ::testing::Test {
 protected:
  // Declared before autostart, which is built from it: members are constructed in the order of
  // their declaration.
  FakeAutostartStore store;
  Autostart autostart{store, kOurValue, "Kolbrix"};
};

TEST_F(AutostartTest, StartupReadShowsAndRenewsTheRegistration) {
  struct Case {
    const char* name;
    StoredValue held;
    bool canWrite;
    bool checked;
    std::vector<std::string> writes;
    const char* error;  // nullptr: none
  };
  // The values give, in order: whether it exists, its size in bytes, whether its type is a text,
  // whether its data could be read, and the text.
  const StoredValue absent{};
  const StoredValue ours{true, 90, true, true, kOurValue};
  const StoredValue other{true, 40, true, true, "\"D:\\old\\place.exe\""};
  const StoredValue empty{true, 2, true, true, ""};  // only the terminating zero
  // Not a text type either, but with 0 bytes it counts as empty, so no error is expected; the
  // 4-byte number below does give one.
  const StoredValue zeroBytes{true, 0, false, true, ""};
  const StoredValue dword{true, 4, false, true, ""};
  const StoredValue unreadable{true, 40, true, false, ""};
  // A text that is held checks the box whatever path it names, and is replaced by our own when the
  // store can be written. Without that right the box is still checked, nothing is written and no
  // error is expected.
  const Case cases[] = {
      {"absent", absent, true, false, {}, nullptr},
      {"our path is written again", ours, true, true, {kOurValue}, nullptr},
      {"another path is overwritten", other, true, true, {kOurValue}, nullptr},
      {"empty is left in place", empty, true, false, {}, nullptr},
      {"no data of any type is empty", zeroBytes, true, false, {}, nullptr},
      {"a number is an error", dword, true, false, {}, "Invalid data type for 'Kolbrix'"},
      {"unreadable data", unreadable, true, false, {}, "Failed to get data for 'Kolbrix'"},
      {"read-only still shows the truth", other, false, true, {}, nullptr},
      {"read-only and absent", absent, false, false, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning into the same object clears the records of the previous case while autostart goes
    // on working with it.
    store = FakeAutostartStore{};
    store.value = c.held;
    store.canWrite = c.canWrite;
    const AutostartOutcome outcome = autostart.StartupRead();
    EXPECT_EQ(outcome.boxChecked, c.checked);
    EXPECT_EQ(store.writes, c.writes);
    if (c.error == nullptr) {
      EXPECT_FALSE(outcome.error.has_value());
    } else {
      EXPECT_EQ(outcome.error.value_or(""), c.error);
    }
    EXPECT_EQ(store.openKeys, 0);  // every key closed again
  }
}

TEST_F(AutostartTest, StartupWithoutAnyAccessShowsUnchecked) {
  // The value is there but cannot be seen, so the box is unchecked, and a start without access is
  // no error.
  store.Hold(kOurValue);
  store.canRead = false;
  store.canWrite = false;
  EXPECT_EQ(autostart.StartupRead(), (AutostartOutcome{false, std::nullopt}));
}

TEST_F(AutostartTest, AFailedRenewalAtStartIsReported) {
  // The old path stays registered when the renewal fails, so the box is checked and the error
  // comes with it.
  store.Hold("\"D:\\old\\place.exe\"");
  store.writeFails = true;
  EXPECT_EQ(autostart.StartupRead(),
            (AutostartOutcome{true, std::string("Failed to set data for 'Kolbrix'")}));
}

TEST_F(AutostartTest, TickWritesUntickDeletesTickAgainWrites) {
  // The first argument is the state the click asks for, the second the state of the box before it.
  EXPECT_EQ(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
  EXPECT_EQ(store.value.text, kOurValue);
  EXPECT_EQ(autostart.CheckBox2Click(false, true), (AutostartOutcome{false, std::nullopt}));
  EXPECT_FALSE(store.value.exists);
  EXPECT_EQ(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
  EXPECT_EQ(store.writes.size(), 2u);
  EXPECT_EQ(store.deletes, 1);
  EXPECT_EQ(store.openKeys, 0);
}

TEST_F(AutostartTest, UntickingAnAbsentValueIsSilent) {
  EXPECT_EQ(autostart.CheckBox2Click(false, true), (AutostartOutcome{false, std::nullopt}));
}

TEST_F(AutostartTest, AClickThatCannotTakeEffectIsReportedAndTheBoxShowsTheTruth) {
  struct Case {
    const char* name;
    bool held;  // registered before the click
    bool canRead, canWrite, writeFails, deleteFails;
    bool clickChecked;
    AutostartOutcome expected;
  };
  const std::string setError = "Failed to set data for 'Kolbrix'";
  const std::string deleteError = "Failed to delete data for 'Kolbrix'";
  // Where the store can be read, the box follows it and not the click: a failed tick on an absent
  // value expects false, a failed untick on a held one true. The error names the action that
  // failed.
  const Case cases[] = {
      {"tick without the right to write",
       false,
       true,
       false,
       false,
       false,
       true,
       {false, setError}},
      {"tick whose write fails", false, true, true, true, false, true, {false, setError}},
      {"untick without the right", true, true, false, false, false, false, {true, deleteError}},
      {"untick whose delete fails", true, true, true, false, true, false, {true, deleteError}},
      // Nothing readable: the box goes back to where it was before the click.
      {"tick with no access at all", false, false, false, false, false, true, {false, setError}},
      {"untick with no access at all",
       true,
       false,
       false,
       false,
       false,
       false,
       {true, deleteError}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store = FakeAutostartStore{};
    // Another copy's path serves as well as ours here, since the box shows only whether a value is
    // held.
    if (c.held) store.Hold("\"elsewhere.exe\"");
    store.canRead = c.canRead;
    store.canWrite = c.canWrite;
    store.writeFails = c.writeFails;
    store.deleteFails = c.deleteFails;
    EXPECT_EQ(autostart.CheckBox2Click(c.clickChecked, !c.clickChecked), c.expected);
    // None of these clicks takes effect, so a value exists afterwards exactly when it did before.
    EXPECT_EQ(store.value.exists, c.held);
    EXPECT_EQ(store.openKeys, 0);
  }
}

// A copy that may not be registered: a tick is refused with the reason and
// the box shows what the store holds; the start leaves another copy's
// registration alone; unticking still removes it.
TEST(AutostartRefused, ACopyThatMayNotBeRegisteredWritesNothing) {
  const std::string why = "others can change it";
  FakeAutostartStore store;
  Autostart refused{store, kOurValue, "Kolbrix", why};

  EXPECT_EQ(refused.CheckBox2Click(true, false), (AutostartOutcome{false, why}));
  EXPECT_FALSE(store.value.exists);

  store.Hold("\"D:\\safe\\pirkamero.exe\"");
  // The start shows the other copy's registration without renewing it, and gives no reason, as
  // nobody asked for a change; the tick on the next line does get the reason.
  EXPECT_EQ(refused.StartupRead(), (AutostartOutcome{true, std::nullopt}));
  EXPECT_EQ(refused.CheckBox2Click(true, false), (AutostartOutcome{true, why}));
  EXPECT_TRUE(store.writes.empty());
  EXPECT_EQ(store.value.text, "\"D:\\safe\\pirkamero.exe\"");

  EXPECT_EQ(refused.CheckBox2Click(false, true), (AutostartOutcome{false, std::nullopt}));
  EXPECT_FALSE(store.value.exists);
  EXPECT_EQ(store.openKeys, 0);
}

// Little-endian UTF-16 bytes, as the registry hands a text over.
std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // The low byte goes first: ő, U+0151, becomes the bytes 51 01.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

TEST(RunValue, DataAsTheRegistryHandsItOver) {
  struct Case {
    const char* name;
    std::uint32_t type;
    std::string data;
    const char* text;
  };
  const std::string ours = Utf16Bytes(u"\"C:\\p.exe\"");
  // Texts with a zero inside need their length given, or the view would end before it: {u"\0junk",
  // 5} is the zero and four letters. The literals with a lone surrogate are split before the b,
  // which would otherwise be read as one more hex digit. Each unpaired surrogate is expected as EF
  // BF BD, the UTF-8 form of U+FFFD.
  const Case cases[] = {
      {"with its terminating zero", kRegSz, ours + Utf16Bytes({u"\0", 1}), "\"C:\\p.exe\""},
      {"without it", kRegSz, ours, "\"C:\\p.exe\""},
      {"up to the first zero", kRegExpandSz, ours + Utf16Bytes({u"\0junk", 5}), "\"C:\\p.exe\""},
      {"an odd last byte is no character", kRegSz, ours + "A", "\"C:\\p.exe\""},
      {"a single byte", kRegSz, "A", ""},
      {"only the zero", kRegSz, Utf16Bytes({u"\0", 1}), ""},
      {"Hungarian letters", kRegSz, Utf16Bytes(u"C:\\Pirkamérő.exe"), "C:\\Pirkamérő.exe"},
      {"beyond the basic plane", kRegSz, Utf16Bytes(u"\U0001F600"), "\xF0\x9F\x98\x80"},
      {"a lone high surrogate", kRegSz,
       Utf16Bytes(u"a\xD800"
                  u"b"),
       "a\xEF\xBF\xBD"
       "b"},
      {"a lone low surrogate at the end", kRegSz, Utf16Bytes(u"a\xDC00"), "a\xEF\xBF\xBD"},
      {"surrogates in the wrong order", kRegSz, Utf16Bytes(u"\xDC00\xD800"),
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StoredValue value = StoredRunValue(c.type, c.data.size(), c.data);
    EXPECT_TRUE(value.exists);
    EXPECT_TRUE(value.isString);
    EXPECT_TRUE(value.dataRead);
    // The size stays that of the raw data, whatever the text drops: the quoted path with an odd
    // last byte is 10 units and one byte, so 21.
    EXPECT_EQ(value.dataBytes, c.data.size());
    EXPECT_EQ(value.text, c.text);
  }
  const StoredValue dword = StoredRunValue(4, 4, std::string("\1\0\0\0", 4));
  EXPECT_FALSE(dword.isString);
  EXPECT_EQ(dword.text, "");
  // No data stands for a read that failed; the type is known all the same, so the value still
  // counts as a text.
  const StoredValue unread = StoredRunValue(kRegSz, 20, std::nullopt);
  EXPECT_TRUE(unread.isString);
  EXPECT_FALSE(unread.dataRead);
}

TEST(RunValue, IsThePathBetweenDoubleQuotes) {
  EXPECT_EQ(QuotedRunValue("C:\\a b\\pirkamero.exe"), "\"C:\\a b\\pirkamero.exe\"");
  // 3 + 400 + 14 = 417 characters, well beyond the 260 of MAX_PATH, so a buffer of that size would
  // show up here.
  const std::string longPath = "C:\\" + std::string(400, 'x') + "\\pirkamero.exe";
  EXPECT_EQ(QuotedRunValue(longPath), "\"" + longPath + "\"");  // never cut
}

}  // namespace
}  // namespace pirkamero
