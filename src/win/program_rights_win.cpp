#include "program_rights_win.h"

#include "win_api.h"
// After <windows.h>, which it needs.
#include <aclapi.h>

namespace pirkamero::win {
namespace {

// The groups that a standard user belongs to.
constexpr WELL_KNOWN_SID_TYPE kBroadGroups[] = {
    WinWorldSid,        WinAnonymousSid,     WinInteractiveSid, WinAuthenticatedUserSid,
    WinBuiltinUsersSid, WinBuiltinGuestsSid,
};

// Rights that let their holder replace or alter a file, or put another file
// beside it (a folder's add-file and add-folder are write and append data).
constexpr ACCESS_MASK kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD |
                                      DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                      GENERIC_ALL;

bool IsBroadGroup(PSID sid) {
  for (const WELL_KNOWN_SID_TYPE type : kBroadGroups) {
    BYTE group[SECURITY_MAX_SID_SIZE] = {};
    DWORD size = sizeof group;
    if (CreateWellKnownSid(type, nullptr, group, &size) && EqualSid(sid, group)) return true;
  }
  return false;
}

bool GrantsChangeToOthers(const std::wstring& path) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return true;
  }
  const bool grants = DaclLetsOthersChange(dacl);
  LocalFree(descriptor);
  return grants;
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  // "C:\pirkamero.exe": the folder is the drive's root, "C:\".
  if (slash == 2 && path.size() > 1 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, slash);
}

}  // namespace

bool DaclLetsOthersChange(const ACL* dacl) {
  if (dacl == nullptr) return true;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    if (!GetAce(const_cast<ACL*>(dacl), i, reinterpret_cast<void**>(&header))) continue;
    // What only the folder's children inherit does not bear on the folder.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
      continue;
    }
    auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
    if ((ace->Mask & kChangeRights) != 0 && IsBroadGroup(&ace->SidStart)) return true;
  }
  return false;
}

bool OthersCanChange(const std::wstring& programPath) {
  return GrantsChangeToOthers(programPath) || GrantsChangeToOthers(FolderOf(programPath));
}

}  // namespace pirkamero::win
