// The working folder of a copy started in the Windows or the system folder,
// as a copy started at log-on from the Run key is.
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "win_api.h"
#include "win_text.h"
#include "working_folder_win.h"

namespace pirkamero::win {
namespace {

TEST(WorkingFolderWinTest, OnlyAStartInTheWindowsOrSystemFolderTakesTheProfile) {
  const std::vector<std::wstring> system = {L"C:\\Windows", L"C:\\Windows\\system32",
                                            L"C:\\Windows\\SysWOW64"};
  const std::wstring profile = L"C:\\Users\\Anna";
  struct Case {
    const wchar_t* current;
    std::vector<std::wstring> system;
    const wchar_t* profile;
    std::optional<std::wstring> expected;
  };
  const Case cases[] = {
      {L"C:\\Windows\\system32", system, profile.c_str(), profile},
      {L"C:\\Windows", system, profile.c_str(), profile},
      {L"C:\\Windows\\SysWOW64", system, profile.c_str(), profile},
      // Case-blind, with or without a trailing backslash on either side.
      {L"c:\\WINDOWS\\System32\\", system, profile.c_str(), profile},
      {L"C:\\windows\\", system, profile.c_str(), profile},
      {L"C:\\Windows\\system32",
       {L"C:\\WINDOWS\\", L"C:\\WINDOWS\\SYSTEM32\\"},
       profile.c_str(),
       profile},
      // 32-bit Windows has no SysWOW64 folder.
      {L"C:\\Windows\\system32",
       {L"C:\\Windows", L"C:\\Windows\\system32"},
       profile.c_str(),
       profile},
      // Anywhere else it stays where it was started.
      {L"C:\\Windows\\system32\\drivers", system, profile.c_str(), std::nullopt},
      {L"C:\\Windows\\system3", system, profile.c_str(), std::nullopt},
      {L"C:\\Windows\\system32x", system, profile.c_str(), std::nullopt},
      {L"D:\\Windows\\system32", system, profile.c_str(), std::nullopt},
      {L"C:\\", system, profile.c_str(), std::nullopt},
      {L"C:\\Program Files\\Pirkamero", system, profile.c_str(), std::nullopt},
      {L"C:\\Users\\Anna", system, profile.c_str(), std::nullopt},
      // Folders that could not be read match nothing.
      {L"", {L"", L"C:\\Windows"}, profile.c_str(), std::nullopt},
      {L"\\", {L"", L"C:\\Windows"}, profile.c_str(), std::nullopt},
      // No profile folder known, or one that is a system folder itself: it
      // stays.
      {L"C:\\Windows\\system32", system, L"", std::nullopt},
      {L"C:\\Windows\\system32", system, L"C:\\Windows\\", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.current) + " with profile " + Narrow(c.profile));
    EXPECT_EQ(FolderToWorkIn(c.current, c.system, c.profile), c.expected);
  }
}

std::wstring CurrentFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, folder);
  return {folder, length};
}

std::wstring Folder(UINT(WINAPI* call)(LPWSTR, UINT)) {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = call(folder, MAX_PATH + 1);
  return {folder, length};
}

// Puts the test's working folder back however the test ends.
class WorkingFolderRestored {
 public:
  WorkingFolderRestored() : saved_(CurrentFolder()) {}
  WorkingFolderRestored(const WorkingFolderRestored&) = delete;
  WorkingFolderRestored& operator=(const WorkingFolderRestored&) = delete;
  ~WorkingFolderRestored() { SetCurrentDirectoryW(saved_.c_str()); }

 private:
  std::wstring saved_;
};

TEST(WorkingFolderWinTest, StartedInTheSystemFolderTheProgramWorksInTheProfileFolder) {
  wchar_t profile[MAX_PATH + 1] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH + 1), 0u);
  const test::TempDir elsewhere;
  struct Case {
    std::wstring started;
    bool toProfile;
  };
  const Case cases[] = {
      {Folder(&GetSystemDirectoryW), true},
      {Folder(&GetWindowsDirectoryW), true},
      {elsewhere.File(L""), false},
  };
  const WorkingFolderRestored restored;
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.started));
    ASSERT_TRUE(SetCurrentDirectoryW(c.started.c_str()));
    const std::wstring started = CurrentFolder();
    LeaveSystemFolder();
    EXPECT_EQ(Narrow(CurrentFolder()), Narrow(c.toProfile ? profile : started));
  }
}

}  // namespace
}  // namespace pirkamero::win
