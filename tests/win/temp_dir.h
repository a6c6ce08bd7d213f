// A fresh directory under the temporary folder, removed with its files.
#pragma once

#include <string>

#include "win_api.h"

namespace pirkamero::win::test {

class TempDir {
 public:
  TempDir() {
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, base);
    // The process id keeps test programs running side by side apart, and the counter separates
    // directories within one process: process 1234 gets names ending in 1234-0, then 1234-1.
    path_ = std::wstring(base) + L"pirkamero-test-" + std::to_wstring(GetCurrentProcessId()) +
            L"-" + std::to_wstring(counter_++);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  // A copy would remove the same directory a second time, perhaps while the other object still
  // uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { Remove(path_); }

  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  static void Remove(const std::wstring& dir) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        // In a do-while, continue still runs FindNextFileW. Without this skip the recursion would
        // re-enter this directory or climb to its parent.
        if (name == L"." || name == L"..") continue;
        const std::wstring full = dir + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          Remove(full);
        } else {
          // DeleteFileW refuses read-only files, so the attribute is cleared first.
          SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW(full.c_str());
        }
      } while (FindNextFileW(search, &found));
      // Closed before the removal below, since an open search handle can keep the directory in
      // place.
      FindClose(search);
    }
    RemoveDirectoryW(dir.c_str());
  }

  static inline int counter_ = 0;
  std::wstring path_;
};

}  // namespace pirkamero::win::test
