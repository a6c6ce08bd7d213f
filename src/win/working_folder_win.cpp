#include "working_folder_win.h"

#include <memory>

// clang-format off
#include "win_api.h"
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

namespace pirkamero::win {
namespace {

std::wstring_view WithoutTrailingBackslash(std::wstring_view folder) {
  while (!folder.empty() && folder.back() == L'\\') folder.remove_suffix(1);
  return folder;
}

// File names compare as the file system compares them: case-blind, by the
// system's upper-case table, not by the user's language.
bool SameFolder(std::wstring_view a, std::wstring_view b) {
  a = WithoutTrailingBackslash(a);
  b = WithoutTrailingBackslash(b);
  if (a.empty() || b.empty()) return false;
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring CurrentFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, folder.data());
  if (length == 0 || length >= size) return {};
  folder.resize(length);
  return folder;
}

using FolderCall = UINT(WINAPI*)(LPWSTR, UINT);

std::wstring FolderFrom(FolderCall call) {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = call(folder, MAX_PATH + 1);
  // 0 where there is none (no SysWOW64 on 32-bit Windows); more than the
  // buffer never happens for these folders.
  if (length == 0 || length > MAX_PATH) return {};
  return {folder, length};
}

std::vector<std::wstring> SystemFolders() {
  std::vector<std::wstring> folders;
  for (FolderCall call : {FolderCall{&GetWindowsDirectoryW}, FolderCall{&GetSystemDirectoryW},
                          FolderCall{&GetSystemWow64DirectoryW}}) {
    std::wstring folder = FolderFrom(call);
    if (!folder.empty()) folders.push_back(std::move(folder));
  }
  return folders;
}

struct TaskMemFree {
  void operator()(wchar_t* p) const { CoTaskMemFree(p); }
};

std::wstring EnvironmentValue(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return {};
  value.resize(length);
  return value;
}

// The user's profile folder as the shell knows it, from the user's profile
// entry: it does not depend on the environment the starter passed on, and
// needs no token of the user as GetUserProfileDirectoryW does. Where the shell cannot
// say, %USERPROFILE%, which the Start-menu shortcut names; the two agree
// on a normal log-on.
std::wstring ProfileFolder() {
  wchar_t* found = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &found);
  const std::unique_ptr<wchar_t, TaskMemFree> owned(found);  // freed also on failure
  if (SUCCEEDED(result) && found && *found) return found;
  return EnvironmentValue(L"USERPROFILE");
}

}  // namespace

bool IsSystemFolder(std::wstring_view folder, const std::vector<std::wstring>& systemFolders) {
  for (const std::wstring& system : systemFolders) {
    if (SameFolder(folder, system)) return true;
  }
  return false;
}

std::optional<std::wstring> FolderToWorkIn(std::wstring_view current,
                                           const std::vector<std::wstring>& systemFolders,
                                           std::wstring_view profile) {
  if (WithoutTrailingBackslash(profile).empty()) return std::nullopt;
  if (!IsSystemFolder(current, systemFolders)) return std::nullopt;
  // A profile that is a system folder itself is no better a place.
  if (IsSystemFolder(profile, systemFolders)) return std::nullopt;
  return std::wstring(profile);
}

void LeaveSystemFolder() {
  const std::wstring current = CurrentFolder();
  const std::vector<std::wstring> system = SystemFolders();
  // Started anywhere else, as nearly always, the shell is not asked.
  if (!IsSystemFolder(current, system)) return;
  if (const auto folder = FolderToWorkIn(current, system, ProfileFolder())) {
    // Where it cannot be changed, the program stays, and a failing log
    // says so as before.
    SetCurrentDirectoryW(folder->c_str());
  }
}

}  // namespace pirkamero::win
