#include <gtest/gtest.h>

#include "program_rights_win.h"
#include "temp_dir.h"
#include "win_api.h"
// After <windows.h>, which they need.
#include <aclapi.h>
#include <sddl.h>

namespace pirkamero::win {
namespace {

// A rights list from its SDDL form, kept with the descriptor that holds it.
class Rights {
 public:
  explicit Rights(const wchar_t* sddl) {
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor_,
                                                              nullptr)) {
      descriptor_ = nullptr;
      return;
    }
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    GetSecurityDescriptorDacl(descriptor_, &present, &dacl_, &defaulted);
    if (!present) dacl_ = nullptr;
  }
  Rights(const Rights&) = delete;
  Rights& operator=(const Rights&) = delete;
  ~Rights() { LocalFree(descriptor_); }

  bool Parsed() const { return descriptor_ != nullptr; }
  PACL Dacl() const { return dacl_; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  PACL dacl_ = nullptr;
};

// Wine keeps a file's rights as its Unix mode and answers only the owner's
// and everyone's, so the groups are told apart here from the lists alone.
TEST(DaclLetsOthersChange, TellsWhoMayChangeAFileOrFolder) {
  struct Case {
    const char* name;
    const wchar_t* sddl;
    bool expected;
  };
  const Case cases[] = {
      // As Program Files has it: the system and administrators change, users read.
      {"administrators alone", L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", false},
      {"users may add files", L"D:P(A;;FA;;;SY)(A;;0x1200af;;;BU)", true},
      {"everyone may delete what is in it", L"D:P(A;;FA;;;SY)(A;;0x1200e9;;;WD)", true},
      {"authenticated users may write", L"D:P(A;;FA;;;SY)(A;;FW;;;AU)", true},
      {"interactive users may rewrite the rights", L"D:P(A;;FA;;;SY)(A;;WD;;;IU)", true},
      {"guests own everything", L"D:P(A;;GA;;;BG)", true},
      {"users may do anything the children inherit only",
       L"D:P(A;;FA;;;SY)(A;OICIIO;FA;;;BU)(A;;0x1200a9;;;BU)", false},
      {"the owner alone besides administrators", L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)", false},
      {"users are denied writing", L"D:P(D;;FW;;;BU)(A;;FA;;;BA)", false},
      {"one named user may change it",
       L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1004336348-1177238915-682003330-"
       L"1001)",
       true},
      {"domain users may change it",
       L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1004336348-1177238915-682003330-"
       L"513)",
       true},
      {"Program Files",
       L"D:PAI(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)(A;CIIO;GA;;;"
       L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)(A;;0x1301bf;;;SY)(A;"
       L"OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)("
       L"A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)(A;OICIIO;GXGR;;;AC)(A;;0x1200a9;;;S-1-15-2-2)(A;"
       L"OICIIO;GXGR;;;S-1-15-2-2)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rights rights(c.sddl);
    ASSERT_TRUE(rights.Parsed());
    EXPECT_EQ(DaclLetsOthersChange(rights.Dacl()), c.expected);
  }
  // No rights list at all lets everyone do anything.
  EXPECT_TRUE(DaclLetsOthersChange(nullptr));
}

// A real file and folder: what Wine answers for a folder everyone may
// write, and for one only its owner may.
TEST(OthersCanChange, ReadsTheProgramAndItsFolder) {
  test::TempDir dir;
  const std::wstring folder = dir.File(L"program");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring program = folder + L"\\pirkamero.exe";
  HANDLE file = CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  const auto set = [](const std::wstring& path, const wchar_t* sddl) {
    const Rights rights(sddl);
    return rights.Parsed() &&
           SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                 nullptr, nullptr, rights.Dacl(), nullptr) == ERROR_SUCCESS;
  };
  ASSERT_TRUE(set(program, L"D:P(A;;FA;;;OW)(A;;0x1200a9;;;WD)"));
  ASSERT_TRUE(set(folder, L"D:P(A;;FA;;;OW)(A;;0x1200a9;;;WD)"));
  EXPECT_FALSE(OthersCanChange(program));

  ASSERT_TRUE(set(folder, L"D:P(A;;FA;;;WD)"));
  EXPECT_TRUE(OthersCanChange(program));

  ASSERT_TRUE(set(folder, L"D:P(A;;FA;;;OW)(A;;0x1200a9;;;WD)"));
  ASSERT_TRUE(set(program, L"D:P(A;;FA;;;WD)"));
  EXPECT_TRUE(OthersCanChange(program));
}

TEST(OthersCanChange, AProgramWhoseRightsCannotBeReadCounts) {
  EXPECT_TRUE(OthersCanChange(L"Q:\\nowhere\\pirkamero.exe"));
}

}  // namespace
}  // namespace pirkamero::win
