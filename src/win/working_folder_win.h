// The working folder, where "mem.log" goes. A copy started in the Windows
// folder or the system folder, as one started at log-on from the Run key
// is, works in the user's profile folder instead, as the Start-menu
// shortcut starts it: a standard user cannot write in System32, and an
// administrator's log would grow among the system's files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pirkamero::win {

// Whether `folder` is one of `systemFolders`, whatever the letters' case
// and a trailing backslash.
bool IsSystemFolder(std::wstring_view folder, const std::vector<std::wstring>& systemFolders);

// The folder to change to: `profile` when the program was started in one of
// `systemFolders` (the Windows, system and SysWOW64 folders there are);
// nothing where it stays where it was started, also when the profile
// folder is not known.
std::optional<std::wstring> FolderToWorkIn(std::wstring_view current,
                                           const std::vector<std::wstring>& systemFolders,
                                           std::wstring_view profile);

// Changes the working folder as FolderToWorkIn says, before anything is
// logged.
void LeaveSystemFolder();

}  // namespace pirkamero::win
