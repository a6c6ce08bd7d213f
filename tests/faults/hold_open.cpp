// Test helper for the Windows edition's fault suite: holds a file open for
// writing without letting others write, as another program may do with the
// log. Usage: hold_open FILE SECONDS. Prints "held" once the file is open,
// closes it after SECONDS and exits 0; exits 1 when the file cannot be
// opened (held by another writer for ten seconds counts as cannot).
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: hold_open FILE SECONDS\n", stderr);
    return 2;
  }
  // The program under test opens the log for each line and lets nobody
  // else write meanwhile: an open that meets one of those moments is tried
  // again, for up to ten seconds, until the file is ours.
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int tries = 0; tries < 1000; ++tries) {
    file = CreateFileW(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
    Sleep(10);
  }
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_open: cannot open (error %lu)\n", GetLastError());
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000);
  CloseHandle(file);
  return 0;
}
