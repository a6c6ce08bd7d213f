// Autostart on the real (Wine) registry: the program's own store, the Run
// key of HKEY_LOCAL_MACHINE and the value "Kolbrix".
#include <gtest/gtest.h>

#include <vector>

#include "autostart_store_win.h"
#include "handles.h"
#include "program_path_win.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

// Checks the autostart logic and its registry store by comparing what they report with what the
// registry holds afterwards. The fixture keeps a key handle of its own to plant and read raw
// bytes, so the store's own reading is not what confirms its writing. A typical test plants a
// value, lets the code under test read, renew or delete it, and looks at the result through that
// second handle. The tests share one machine-wide value, so they must not run side by side in
// separate processes.
struct Stored {
  bool exists = false;
  DWORD type = 0;
  std::vector<BYTE> data;
};

class AutostartRegistryTest : public ::testing::Test {
 protected:
  // Each test starts with the value absent. The delete's result is ignored, because finding
  // nothing to delete is the normal case. Opening this machine-wide key with full access needs
  // administrator rights on Windows; without them the assertion fails and the test body does not
  // run.
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, Widen(text::kRunKeyPath).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &raw_, nullptr),
              ERROR_SUCCESS);
    key_.Reset(raw_);
    RegDeleteValueW(key_.Get(), name_.c_str());
  }
  void TearDown() override { RegDeleteValueW(key_.Get(), name_.c_str()); }

  // The caller gives the byte count, so data that is cut short or lacks its zero can be stored
  // too. A failed assertion leaves only this helper, not the test that called it.
  void Put(DWORD type, const void* data, DWORD bytes) {
    ASSERT_EQ(
        RegSetValueExW(key_.Get(), name_.c_str(), 0, type, static_cast<const BYTE*>(data), bytes),
        ERROR_SUCCESS);
  }
  void PutString(const std::wstring& text) {
    // The size counts the terminating zero, so an empty text is stored as 2 bytes rather than
    // none.
    Put(REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  Stored Get() {
    Stored stored;
    DWORD bytes = 0;
    // Asked without a buffer, the call gives only the type and the size; the second call below
    // fetches the data into a buffer of that size. An absent value returns the defaults, with
    // exists false.
    if (RegQueryValueExW(key_.Get(), name_.c_str(), nullptr, &stored.type, nullptr, &bytes) !=
        ERROR_SUCCESS) {
      return stored;
    }
    stored.exists = true;
    stored.data.resize(bytes);
    RegQueryValueExW(key_.Get(), name_.c_str(), nullptr, &stored.type, stored.data.data(), &bytes);
    return stored;
  }
  // What a registration must hold: the quoted path with its terminating zero.
  std::vector<BYTE> Expected() {
    const std::wstring quoted = L"\"" + ProgramPath() + L"\"";
    const auto* bytes = reinterpret_cast<const BYTE*>(quoted.c_str());
    return {bytes, bytes + (quoted.size() + 1) * sizeof(wchar_t)};
  }

  Autostart MakeAutostart() {
    return Autostart(store_, QuotedRunValue(Narrow(ProgramPath())),
                     std::string(text::kAutostartName));
  }

  // Only receives the handle from the open call; key_ takes it over in SetUp and is used from then
  // on.
  HKEY raw_ = nullptr;
  UniqueKey key_;
  std::wstring name_ = Widen(text::kAutostartName);
  AutostartStoreWin store_ = MachineRunKey();
};

TEST_F(AutostartRegistryTest, ValueAbsentLeavesTheBoxUncheckedAndWritesNothing) {
  EXPECT_EQ(MakeAutostart().StartupRead(), (AutostartOutcome{false, std::nullopt}));
  // Reading at startup must not register the program by itself; it only renews a registration that
  // is already there.
  EXPECT_FALSE(Get().exists);
}

TEST_F(AutostartRegistryTest, ARegisteredPathIsRenewedWithOurs) {
  const std::wstring own = L"\"" + ProgramPath() + L"\"";
  // Any non-empty string counts as a registration, even one naming something else: all three end
  // as this program's quoted path, stored as REG_SZ.
  for (const std::wstring& before :
       {own, std::wstring(L"\"C:\\old place\\pirkamero.exe\""), std::wstring(L"another program")}) {
    SCOPED_TRACE(Narrow(before));
    PutString(before);
    EXPECT_EQ(MakeAutostart().StartupRead(), (AutostartOutcome{true, std::nullopt}));
    const Stored after = Get();
    EXPECT_EQ(after.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(after.data, Expected());
  }
}

TEST_F(AutostartRegistryTest, AnEmptyValueLeavesTheBoxUncheckedAndStays) {
  PutString(L"");
  EXPECT_EQ(MakeAutostart().StartupRead(), (AutostartOutcome{false, std::nullopt}));
  const Stored after = Get();
  EXPECT_TRUE(after.exists);
  // Two zero bytes are the lone terminator PutString stored: the value was neither renewed nor
  // deleted.
  EXPECT_EQ(after.data, std::vector<BYTE>(2, 0));
}

TEST_F(AutostartRegistryTest, ANumberIsAnInvalidDataType) {
  const DWORD number = 1;
  Put(REG_DWORD, &number, sizeof number);
  EXPECT_EQ(MakeAutostart().StartupRead(),
            (AutostartOutcome{false, std::string("Invalid data type for 'Kolbrix'")}));
  // The type is still REG_DWORD, so the error did not lead to the number being overwritten.
  EXPECT_EQ(Get().type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(AutostartRegistryTest, TickWritesUntickDeletesTickAgainWrites) {
  // One object takes all three clicks, so state left over from an earlier click would show in a
  // later one.
  Autostart autostart = MakeAutostart();
  EXPECT_EQ(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
  EXPECT_EQ(Get().data, Expected());
  EXPECT_EQ(autostart.CheckBox2Click(false, true), (AutostartOutcome{false, std::nullopt}));
  EXPECT_FALSE(Get().exists);
  EXPECT_EQ(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
  EXPECT_EQ(Get().data, Expected());
}

// The variable must come back unexpanded, with its percent signs, and the type must still count as
// a string.
TEST_F(AutostartRegistryTest, ReadsExpandableStringsAsStored) {
  const std::wstring text = L"%ProgramFiles%\\x.exe";
  Put(REG_EXPAND_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  const std::unique_ptr<AutostartKey> key = store_.Open(AutostartStore::Access::Read);
  ASSERT_TRUE(key);
  const StoredValue value = key->Read();
  EXPECT_TRUE(value.isString);
  EXPECT_EQ(value.text, "%ProgramFiles%\\x.exe");
}

// The data as the registry hands it over, whatever its length: up to its
// first zero, with or without one, an odd last byte no character.
TEST_F(AutostartRegistryTest, ReadsDataOfAnyLengthUpToItsFirstZero) {
  const std::wstring path = L"\"C:\\Pirkam\x00e9r\x0151\\p.exe\"";
  const std::string utf8 = "\"C:\\Pirkamérő\\p.exe\"";
  // The path is 20 UTF-16 units long, so the cases below store 42 bytes with the zero, 40 without
  // it and 41 with half a character more.
  const DWORD units = static_cast<DWORD>(path.size());
  struct Case {
    const char* name;
    std::wstring stored;
    // Given apart from the string, as it may end before or inside it. In the "junk" case (20 + 6)
    // * 2 = 52 bytes cover the path, a zero, four letters and the final zero.
    DWORD bytes;
    std::string text;
  };
  // The registry counts a forgotten terminating zero in when one follows
  // the data in memory, so the data without one is followed by a letter.
  const Case cases[] = {
      {"with its zero", path, (units + 1) * 2, utf8},
      {"without a zero", path + L"X", units * 2, utf8},
      {"an odd last byte", path + L"AX", units * 2 + 1, utf8},
      {"up to the first zero", path + std::wstring(1, L'\0') + L"junk", (units + 6) * 2, utf8},
      {"a lone surrogate", L"a\xD800Z", 4, "a\xEF\xBF\xBD"},
      {"one byte", L"AX", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(REG_SZ, c.stored.c_str(), c.bytes);
    const std::unique_ptr<AutostartKey> key = store_.Open(AutostartStore::Access::Read);
    ASSERT_TRUE(key);
    const StoredValue value = key->Read();
    EXPECT_TRUE(value.exists);
    EXPECT_TRUE(value.isString);
    // The size is that of the raw data, even where the text stops earlier: the single byte gives
    // size 1 and an empty text.
    EXPECT_EQ(value.dataBytes, c.bytes);
    EXPECT_EQ(value.text, c.text);
  }
}

TEST_F(AutostartRegistryTest, DeletingAnAbsentValueIsReportedAsAbsent) {
  const std::unique_ptr<AutostartKey> key = store_.Open(AutostartStore::Access::ReadWrite);
  ASSERT_TRUE(key);
  // SetUp has already removed the value, so this delete finds nothing and must say so rather than
  // report success or a failure.
  EXPECT_EQ(key->Delete(), DeleteResult::Absent);
}

}  // namespace
}  // namespace pirkamero::win
