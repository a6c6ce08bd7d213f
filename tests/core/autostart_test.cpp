#include <gtest/gtest.h>

#include "autostart.h"
#include "fakes.h"

namespace pirkamero {
namespace {

using testing::FakeAutostartStore;

const std::string kOurValue = "\"C:\\Program Files\\Pirkamero\\pirkamero.exe\"";

class AutostartTest : public ::testing::Test {
 protected:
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
  const StoredValue absent{};
  const StoredValue ours{true, 90, true, true, kOurValue};
  const StoredValue other{true, 40, true, true, "\"D:\\old\\place.exe\""};
  const StoredValue empty{true, 2, true, true, ""};  // only the terminating zero
  const StoredValue zeroBytes{true, 0, false, true, ""};
  const StoredValue dword{true, 4, false, true, ""};
  const StoredValue unreadable{true, 40, true, false, ""};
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
  store.Hold(kOurValue);
  store.canRead = false;
  store.canWrite = false;
  EXPECT_EQ(autostart.StartupRead(), (AutostartOutcome{false, std::nullopt}));
}

TEST_F(AutostartTest, AFailedRenewalAtStartIsReported) {
  store.Hold("\"D:\\old\\place.exe\"");
  store.writeFails = true;
  EXPECT_EQ(autostart.StartupRead(),
            (AutostartOutcome{true, std::string("Failed to set data for 'Kolbrix'")}));
}

TEST_F(AutostartTest, TickWritesUntickDeletesTickAgainWrites) {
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
    if (c.held) store.Hold("\"elsewhere.exe\"");
    store.canRead = c.canRead;
    store.canWrite = c.canWrite;
    store.writeFails = c.writeFails;
    store.deleteFails = c.deleteFails;
    EXPECT_EQ(autostart.CheckBox2Click(c.clickChecked, !c.clickChecked), c.expected);
    EXPECT_EQ(store.value.exists, c.held);
    EXPECT_EQ(store.openKeys, 0);
  }
}

TEST(RunValue, IsThePathBetweenDoubleQuotes) {
  EXPECT_EQ(QuotedRunValue("C:\\a b\\pirkamero.exe"), "\"C:\\a b\\pirkamero.exe\"");
  const std::string longPath = "C:\\" + std::string(400, 'x') + "\\pirkamero.exe";
  EXPECT_EQ(QuotedRunValue(longPath), "\"" + longPath + "\"");  // never cut
}

TEST(DesktopEntry, QuotesExecAsTheDesktopEntryRulesRequire) {
  struct Case {
    const char* path;
    const char* exec;  // the Exec line as written in the file
  };
  const Case cases[] = {
      {"/usr/bin/pirkamero", "Exec=\"/usr/bin/pirkamero\""},
      {"/opt/my apps/pirkamero", "Exec=\"/opt/my apps/pirkamero\""},
      {"/home/a\"b/p", "Exec=\"/home/a\\\\\"b/p\""},
      {"/home/$HOME/`x`/p", "Exec=\"/home/\\\\$HOME/\\\\`x\\\\`/p\""},
      {"/home/back\\slash/p", "Exec=\"/home/back\\\\\\\\slash/p\""},
      {"/home/100%/p", "Exec=\"/home/100%%/p\""},
      {"/home/Pirkamérő/p", "Exec=\"/home/Pirkamérő/p\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string entry = DesktopEntryText(c.path);
    EXPECT_NE(entry.find(std::string("\n") + c.exec + "\n"), std::string::npos) << entry;
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    // What we write reads back as a registration.
    EXPECT_EQ("Exec=" + DesktopEntryCommand(entry), c.exec);
  }
}

TEST(DesktopEntry, CountsAsRegisteredOnlyWithANonEmptyExecAndNotHidden) {
  struct Case {
    const char* name;
    const char* text;
    const char* command;
  };
  const Case cases[] = {
      {"plain", "[Desktop Entry]\nType=Application\nExec=\"/bin/p\"\n", "\"/bin/p\""},
      {"hidden", "[Desktop Entry]\nExec=/bin/p\nHidden=true\n", ""},
      {"hidden false", "[Desktop Entry]\nExec=/bin/p\nHidden=false\n", "/bin/p"},
      {"empty exec", "[Desktop Entry]\nExec=\n", ""},
      {"no exec", "[Desktop Entry]\nName=x\n", ""},
      {"other group only", "[Desktop Action x]\nExec=/bin/q\n", ""},
      {"main group wins", "[Desktop Entry]\nExec=/bin/p\n[Desktop Action x]\nExec=/bin/q\n",
       "/bin/p"},
      {"comments and CR LF", "# note\r\n[Desktop Entry]\r\nExec = /bin/p \r\n", "/bin/p"},
      {"empty file", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DesktopEntryCommand(c.text), c.command);
  }
}

}  // namespace
}  // namespace pirkamero
