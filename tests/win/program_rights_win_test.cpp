#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program_rights_win.h"
#include "temp_dir.h"
#include "win_api.h"
// After <windows.h>, which they need.
#include <aclapi.h>
#include <sddl.h>

namespace pirkamero::win {
namespace {

// A security descriptor from its SDDL form; empty when it does not parse.
Descriptor FromSddl(const std::wstring& sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return {};
  }
  return Descriptor(descriptor);
}

const std::wstring kTrustedInstaller =
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
const std::wstring kUser = L"S-1-5-21-1004336348-1177238915-682003330-1001";
const std::wstring kDomainUsers = L"S-1-5-21-1004336348-1177238915-682003330-513";
// The rights list of a real "C:\Program Files".
const std::wstring kProgramFilesDacl =
    L"D:PAI(A;;FA;;;" + kTrustedInstaller + L")(A;CIIO;GA;;;" + kTrustedInstaller +
    L")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)"
    L"(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)(A;OICIIO;GXGR;;;AC)(A;;0x1200a9;;;"
    L"S-1-15-2-2)(A;OICIIO;GXGR;;;S-1-15-2-2)";
const std::wstring kProgramFiles =
    L"O:" + kTrustedInstaller + L"G:" + kTrustedInstaller + kProgramFilesDacl;
// A real "C:\": Authenticated Users may create folders in it, and modify
// what they create there.
const std::wstring kDriveRoot =
    L"O:" + kTrustedInstaller +
    L"D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;OICIIO;SDGXGWGR;;;AU)"
    L"(A;;0x4;;;AU)";

// Each list with what it answers for the program's file, for the folder it
// lies in, and for a folder above that.
TEST(RightsLetOthersChange, TellsWhoMayChangeAFileOrFolder) {
  struct Case {
    const char* name;
    std::wstring sddl;
    bool program;
    bool folder;
    bool above;
  };
  const Case cases[] = {
      {"Program Files, owned by TrustedInstaller", kProgramFiles, false, false, false},
      {"administrators alone", L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)",
       false, false, false},
      {"one named user has full control",
       L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + kUser + L")", true, true, true},
      {"Domain Users have full control",
       L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + kDomainUsers + L")", true, true,
       true},
      // A folder above is only a way to move the program's folder away.
      {"a drive's root, where everyone may create folders", kDriveRoot, true, true, false},
      {"users may add files", L"O:BAD:P(A;;FA;;;SY)(A;;0x1200af;;;BU)", true, true, false},
      {"authenticated users may write", L"O:BAD:P(A;;FA;;;SY)(A;;FW;;;AU)", true, true, false},
      {"users have generic write", L"O:BAD:P(A;;FA;;;SY)(A;;GW;;;BU)", true, true, false},
      {"everyone may delete what is in it", L"O:BAD:P(A;;FA;;;SY)(A;;0x1200e9;;;WD)", true, true,
       true},
      {"a user may delete it", L"O:BAD:P(A;;FA;;;SY)(A;;SD;;;" + kUser + L")", true, true, true},
      {"interactive users may rewrite the rights", L"O:BAD:P(A;;FA;;;SY)(A;;WD;;;IU)", true, true,
       true},
      {"a user may take it", L"O:BAD:P(A;;FA;;;SY)(A;;WO;;;" + kUser + L")", true, true, true},
      {"guests have generic all", L"O:BAD:P(A;;GA;;;BG)", true, true, true},
      {"users may do anything the children inherit only",
       L"O:BAD:P(A;;FA;;;SY)(A;OICIIO;FA;;;BU)(A;;0x1200a9;;;BU)", false, false, false},
      {"creator owner on the folder itself is nobody to trust", L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;CO)",
       true, true, true},
      {"the owner's rights, the owner an administrator", L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;OW)", false,
       false, false},
      {"users are denied writing", L"O:BAD:P(D;;FW;;;BU)(A;;FA;;;BA)", false, false, false},
      // Deny entries are not weighed: an allowed write counts all the same.
      {"users are denied what they are allowed", L"O:BAD:P(D;;FW;;;BU)(A;;FW;;;BU)", true, true,
       false},
      {"an empty rights list: no one but the owner", L"O:BAD:P", false, false, false},
      {"no rights list", L"O:BA", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Descriptor rights = FromSddl(c.sddl);
    ASSERT_TRUE(rights);
    EXPECT_EQ(RightsLetOthersChange(rights.get(), Guards::Program), c.program);
    EXPECT_EQ(RightsLetOthersChange(rights.get(), Guards::ProgramFolder), c.folder);
    EXPECT_EQ(RightsLetOthersChange(rights.get(), Guards::FolderAbove), c.above);
  }
  EXPECT_TRUE(RightsLetOthersChange(nullptr, Guards::Program));

  // A null rights list lets anyone do anything. Made by hand: Wine reads
  // "D:NO_ACCESS_CONTROL" as an empty list.
  SECURITY_DESCRIPTOR nullList{};
  ASSERT_TRUE(InitializeSecurityDescriptor(&nullList, SECURITY_DESCRIPTOR_REVISION));
  BYTE administrators[SECURITY_MAX_SID_SIZE] = {};
  DWORD size = sizeof administrators;
  ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
  ASSERT_TRUE(SetSecurityDescriptorOwner(&nullList, administrators, FALSE));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&nullList, TRUE, nullptr, FALSE));
  for (const Guards what : {Guards::Program, Guards::ProgramFolder, Guards::FolderAbove}) {
    EXPECT_TRUE(RightsLetOthersChange(&nullList, what));
  }
}

// The owner may always rewrite the rights list, whatever the list says.
TEST(RightsLetOthersChange, TrustsOnlyTheSystemAndAdministratorsAsOwners) {
  const std::wstring safe = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
  struct Case {
    const char* name;
    std::wstring sddl;
    bool expected;
  };
  const Case cases[] = {
      {"TrustedInstaller", L"O:" + kTrustedInstaller + safe, false},
      {"SYSTEM", L"O:SY" + safe, false},
      {"Administrators", L"O:BA" + safe, false},
      {"a user", L"O:" + kUser + safe, true},
      {"Users", L"O:BU" + safe, true},
      {"Program Files owned by a user", L"O:" + kUser + kProgramFilesDacl, true},
      {"no owner", safe, true},
      // As Wine makes every file's rights from its Unix mode.
      {"Wine's file of its user",
       L"O:" + kUser + L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + kUser + L")(A;OICI;0x1200a9;;;WD)",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Descriptor rights = FromSddl(c.sddl);
    ASSERT_TRUE(rights);
    for (const Guards what : {Guards::Program, Guards::ProgramFolder, Guards::FolderAbove}) {
      EXPECT_EQ(RightsLetOthersChange(rights.get(), what), c.expected);
    }
  }
}

// Which files and folders are read, and as what: rights from a table.
TEST(OthersCanChange, ReadsTheProgramItsFolderAndEveryFolderAbove) {
  struct Case {
    const char* name;
    std::wstring program;
    std::vector<std::wstring> read;  // the program's file, its folder, the folders above
  };
  const Case cases[] = {
      {"installed",
       L"C:\\Program Files\\Pirkamero\\pirkamero.exe",
       {L"C:\\Program Files\\Pirkamero\\pirkamero.exe", L"C:\\Program Files\\Pirkamero",
        L"C:\\Program Files", L"C:\\"}},
      {"in a drive's root", L"C:\\pirkamero.exe", {L"C:\\pirkamero.exe", L"C:\\"}},
      {"on a share",
       L"\\\\server\\tools\\pirkamero\\pirkamero.exe",
       {L"\\\\server\\tools\\pirkamero\\pirkamero.exe", L"\\\\server\\tools\\pirkamero",
        L"\\\\server\\tools\\"}},
      {"a long path",
       L"\\\\?\\D:\\Tools\\pirkamero.exe",
       {L"\\\\?\\D:\\Tools\\pirkamero.exe", L"\\\\?\\D:\\Tools", L"\\\\?\\D:\\"}},
      {"a long path on a share",
       L"\\\\?\\UNC\\server\\tools\\pirkamero.exe",
       {L"\\\\?\\UNC\\server\\tools\\pirkamero.exe", L"\\\\?\\UNC\\server\\tools\\"}},
  };
  // Program Files' rights for each, but where `drive` is put: a drive's
  // root lets others add there, which matters only to the program's folder.
  const auto answer = [](const Case& c, std::size_t drive, std::size_t unreadable,
                         std::vector<std::wstring>* read) {
    return OthersCanChange(c.program, [&](const std::wstring& path) {
      read->push_back(path);
      const std::size_t at = read->size() - 1;
      if (at == unreadable) return Descriptor();
      return FromSddl(at == drive ? kDriveRoot : kProgramFiles);
    });
  };
  constexpr std::size_t kNone = ~std::size_t{0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> read;
    EXPECT_FALSE(answer(c, kNone, kNone, &read));
    EXPECT_EQ(read, c.read);
    for (std::size_t at = 0; at < c.read.size(); ++at) {
      SCOPED_TRACE(c.read[at]);
      read.clear();
      EXPECT_EQ(answer(c, at, kNone, &read), at < 2) << "with a drive's root's rights";
      read.clear();
      EXPECT_TRUE(answer(c, kNone, at, &read)) << "unreadable";
    }
  }
  // Where nothing is known of the folders, nothing is read.
  for (const wchar_t* program : {L"pirkamero.exe", L"\\\\server\\pirkamero.exe", L""}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(program)));
    bool asked = false;
    EXPECT_TRUE(OthersCanChange(program, [&](const std::wstring&) {
      asked = true;
      return FromSddl(kProgramFiles);
    }));
    EXPECT_FALSE(asked);
  }
}

// The user a process runs as.
std::vector<BYTE> TokenUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  const bool read = size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  CloseHandle(token);
  if (!read) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  const auto* first = static_cast<const BYTE*>(sid);
  return {first, first + GetLengthSid(sid)};
}

// Real files: Wine makes every file's owner the user who runs it, so under
// Wine every copy counts as one that others can change, however its rights
// list reads. On Windows an administrators' copy in Program Files does not.
TEST(OthersCanChange, ReadsTheOwnersOfRealFiles) {
  test::TempDir dir;
  const std::wstring folder = dir.File(L"program");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring program = folder + L"\\pirkamero.exe";
  HANDLE file = CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // Only the owner may change either.
  for (const std::wstring& path : {program, folder}) {
    const Descriptor list = FromSddl(L"D:P(A;;FA;;;OW)(A;;0x1200a9;;;WD)");
    ASSERT_TRUE(list);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(list.get(), &present, &dacl, &defaulted));
    ASSERT_EQ(SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, dacl, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  const std::vector<BYTE> user = TokenUserSid();
  ASSERT_FALSE(user.empty());
  for (const std::wstring& path : {program, folder}) {
    SCOPED_TRACE(testing::PrintToString(path));
    const Descriptor rights = FileRights(path);
    ASSERT_TRUE(rights);
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(rights.get(), &owner, &defaulted));
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(EqualSid(owner, const_cast<BYTE*>(user.data()))) << "owned by the user";
    BOOL present = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(rights.get(), &present, &dacl, &defaulted));
    EXPECT_TRUE(present && dacl != nullptr) << "with its rights list";
  }
  EXPECT_TRUE(OthersCanChange(program));
}

TEST(OthersCanChange, AProgramWhoseRightsCannotBeReadCounts) {
  EXPECT_FALSE(FileRights(L"Q:\\nowhere\\pirkamero.exe"));
  EXPECT_TRUE(OthersCanChange(L"Q:\\nowhere\\pirkamero.exe"));
}

}  // namespace
}  // namespace pirkamero::win
