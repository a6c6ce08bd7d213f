#include "program_rights_win.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "win_api.h"
// After <windows.h>, which it needs.
#include <aclapi.h>

namespace pirkamero::win {
namespace {

// Rights that let their holder replace or alter the program's file, or put
// a file beside it in its folder, where the program would load it as a DLL
// (a folder's add-file and add-folder are write and append data), or take
// the program or its folder away (delete, and delete-child on the folder).
constexpr ACCESS_MASK kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD |
                                      DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                      GENERIC_ALL;

// A folder above the program's folder matters only as a way to move the
// chain of folders down to the program away and put another in its place.
// A folder is moved (renamed) by whoever holds delete on it or delete-child
// on the folder that holds it; putting a new folder under the old name then
// takes only add-folder, which a real "C:\" grants Authenticated Users, so
// that is no bar and these two rights alone decide. Adding files or folders
// to a folder above (write and append data, and generic write, which maps
// to them) only puts new names beside the chain: a name that the chain
// uses is taken while its folder is there. Write-owner and write-DAC let
// their holder give himself any right, and generic all is every right.
constexpr ACCESS_MASK kMoveChildRights =
    FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL;

// A SID built in place; no allocation to free.
class Sid {
 public:
  Sid(SID_IDENTIFIER_AUTHORITY authority, std::initializer_list<DWORD> subAuthorities) {
    InitializeSid(bytes_.data(), &authority, static_cast<BYTE>(subAuthorities.size()));
    DWORD i = 0;
    for (const DWORD sub : subAuthorities) *GetSidSubAuthority(bytes_.data(), i++) = sub;
  }
  PSID Get() const { return const_cast<BYTE*>(bytes_.data()); }

 private:
  std::array<BYTE, SECURITY_MAX_SID_SIZE> bytes_{};
};

constexpr SID_IDENTIFIER_AUTHORITY kNtAuthority = SECURITY_NT_AUTHORITY;
constexpr SID_IDENTIFIER_AUTHORITY kCreatorAuthority = SECURITY_CREATOR_SID_AUTHORITY;

// SYSTEM, Administrators and TrustedInstaller: whoever is one of them can
// change the whole machine anyway.
bool IsTrusted(PSID sid) {
  static const Sid trusted[] = {
      {kNtAuthority, {SECURITY_LOCAL_SYSTEM_RID}},
      {kNtAuthority, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}},
      {kNtAuthority,
       {SECURITY_SERVICE_ID_BASE_RID, 956008885, 3418522649, 1831038044, 1853292631, 2271478464}},
  };
  for (const Sid& each : trusted) {
    if (EqualSid(sid, each.Get())) return true;
  }
  return false;
}

// OWNER RIGHTS: what it is given goes to the owner, who is checked apart.
bool IsOwnerRights(PSID sid) {
  static const Sid ownerRights{kCreatorAuthority, {SECURITY_CREATOR_OWNER_RIGHTS_RID}};
  return EqualSid(sid, ownerRights.Get());
}

// Whether one entry of a rights list gives someone untrusted one of `rights`.
bool GrantsOthers(const ACE_HEADER* header, ACCESS_MASK rights) {
  // What only the folder's children inherit does not bear on the folder;
  // so CREATOR OWNER's usual entries, which are inherit-only, are passed.
  // Where it stands on the object itself it is no one to trust.
  if (header->AceFlags & INHERIT_ONLY_ACE) return false;
  switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
      // The two share a layout; a callback entry's condition may hold.
      const auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
      if ((ace->Mask & rights) == 0) return false;
      auto* sid = const_cast<DWORD*>(&ace->SidStart);
      return !IsValidSid(sid) || !(IsTrusted(sid) || IsOwnerRights(sid));
    }
    case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
      // Not made for files; the mask comes first in them too, and whoever
      // they name is not looked for.
      return (reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header)->Mask & rights) != 0;
    default:
      // Deny entries only take away, and are not needed to reach "no one
      // else"; audit entries and labels grant nothing.
      return false;
  }
}

// Where the path's root ends, its last separator included: "C:\",
// "\\server\share\", and either behind "\\?\"; 0 for any other form.
std::size_t RootLength(const std::wstring& path) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  std::size_t start = 0;
  bool share = false;
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    start = 8;
    share = true;
  } else if (path.rfind(L"\\\\?\\", 0) == 0) {
    start = 4;
  } else if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
    start = 2;
    share = true;
  }
  if (share) {
    const std::size_t serverEnd = path.find_first_of(L"\\/", start);
    if (serverEnd == std::wstring::npos || serverEnd == start) return 0;
    const std::size_t shareEnd = path.find_first_of(L"\\/", serverEnd + 1);
    if (shareEnd == std::wstring::npos || shareEnd == serverEnd + 1) return 0;
    return shareEnd + 1;
  }
  const bool drive = path.size() >= start + 3 && path[start + 1] == L':' &&
                     separator(path[start + 2]) &&
                     ((path[start] >= L'A' && path[start] <= L'Z') ||
                      (path[start] >= L'a' && path[start] <= L'z'));
  return drive ? start + 3 : 0;
}

// The program's file, its folder and every folder above, up to the root.
std::vector<std::pair<std::wstring, Guards>> GuardChain(const std::wstring& programPath) {
  const std::size_t root = RootLength(programPath);
  if (root == 0 || programPath.size() <= root) return {};
  std::vector<std::pair<std::wstring, Guards>> chain{{programPath, Guards::Program}};
  std::wstring path = programPath;
  Guards next = Guards::ProgramFolder;
  while (path.size() > root) {
    const std::size_t slash = path.find_last_of(L"\\/");
    // The root keeps its separator: "C:" alone names the drive's current folder.
    path.resize(slash < root ? root : slash);
    chain.emplace_back(path, next);
    next = Guards::FolderAbove;
  }
  return chain;
}

}  // namespace

bool RightsLetOthersChange(PSECURITY_DESCRIPTOR descriptor, Guards what) {
  if (descriptor == nullptr || !IsValidSecurityDescriptor(descriptor)) return true;
  // The owner may always rewrite the rights list, so it must be trusted.
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) || owner == nullptr ||
      !IsValidSid(owner) || !IsTrusted(owner)) {
    return true;
  }
  BOOL present = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present ||
      dacl == nullptr) {
    return true;  // no rights list lets everyone do anything
  }
  const ACCESS_MASK rights = what == Guards::FolderAbove ? kMoveChildRights : kChangeRights;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) return true;
    if (GrantsOthers(static_cast<const ACE_HEADER*>(ace), rights)) return true;
  }
  return false;
}

Descriptor FileRights(const std::wstring& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  return Descriptor(descriptor);
}

bool OthersCanChange(const std::wstring& programPath, const ReadRights& read) {
  const auto chain = GuardChain(programPath);
  // A path whose root is not known has no known folders to check.
  if (chain.empty()) return true;
  for (const auto& [path, what] : chain) {
    if (RightsLetOthersChange(read(path).get(), what)) return true;
  }
  return false;
}

}  // namespace pirkamero::win
