// Test helper for the Windows edition's fault suite: takes the right to
// write away from the machine's Run key, or gives it back, as a locked-down
// machine's policy would. Usage: key_rights deny|allow. Prints the outcome
// of a write attempt afterwards ("writable" or "refused") and exits 0, or
// exits 1 when the key's security cannot be changed.
#include <windows.h>

#include <sddl.h>

#include <cstdio>
#include <cwchar>

namespace {

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Everyone and the administrators may read; with `writable` they may also
// change the key (which includes changing these rights again).
const wchar_t* Rights(bool writable) {
  return writable ? L"D:P(A;;KA;;;WD)(A;;KA;;;BA)(A;;KA;;;SY)"
                  : L"D:P(A;;KR;;;WD)(A;;KR;;;BA)(A;;KR;;;SY)";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 || (std::wcscmp(argv[1], L"deny") != 0 && std::wcscmp(argv[1], L"allow") != 0)) {
    std::fputs("usage: key_rights deny|allow\n", stderr);
    return 2;
  }
  const bool writable = std::wcscmp(argv[1], L"allow") == 0;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(Rights(writable), SDDL_REVISION_1, &sd,
                                                            nullptr)) {
    std::fprintf(stderr, "key_rights: bad descriptor (error %lu)\n", GetLastError());
    return 1;
  }
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, WRITE_DAC, &key);
  if (status == ERROR_SUCCESS) {
    status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd);
    RegCloseKey(key);
  }
  LocalFree(sd);
  if (status != ERROR_SUCCESS) {
    std::fprintf(stderr, "key_rights: cannot change the key's rights (error %ld)\n", status);
    return 1;
  }
  // What a program now gets when it asks to write there.
  status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &key);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  std::puts(status == ERROR_SUCCESS ? "writable" : "refused");
  return 0;
}
