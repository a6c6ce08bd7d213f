#include "log_file_win.h"

#include "handles.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

// Another copy of the program holds the log only for the moment of its own
// line; so may any writer that lets others read. Two copies at the same
// interval keep the distance between their ticks, so two that tick within
// that moment of each other would meet at every tick, and the later one
// would lose every line: the open is tried again a few times a little
// later before it counts as failed. A file held for longer fails as before.
constexpr int kOpenTries = 5;
constexpr DWORD kOpenPauseMs = 2;

// One open that takes the log there or creates it: a look at the folder
// first would leave a moment in which another copy creates the file, and
// the creation would empty it; a look that failed would do the same. Others
// may read the log while a line goes in, but not write to it.
UniqueFile OpenForAppend(const std::wstring& path, LogFileWin::CreateFileFn createFile) {
  UniqueFile file;
  for (int attempt = 1; attempt <= kOpenTries; ++attempt) {
    if (attempt > 1) Sleep(kOpenPauseMs);
    file.Reset(createFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || GetLastError() != ERROR_SHARING_VIOLATION) break;
  }
  if (!file) return file;
  // A read-only log is not written, also where the rights of the user
  // would let the system write it all the same (an administrator under
  // Wine runs as the Unix root). What cannot be asked (Wine answers nothing
  // for a link to a device) is written to, and a failure shows then.
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file.Get(), &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
    return {};
  }
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(file.Get(), zero, nullptr, FILE_END)) return {};
  return file;
}

// A write that the disk took only in part leaves the start of a line at the
// end of the file; it is cut off again while nothing follows it, so the log
// holds whole lines only. When this fails too, the write failure is reported
// all the same.
void TakeBackPartialLine(HANDLE file, LONGLONG lineStart) {
  LARGE_INTEGER here{};
  LARGE_INTEGER size{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &here, FILE_CURRENT)) return;
  if (!GetFileSizeEx(file, &size)) return;
  if (here.QuadPart <= lineStart || size.QuadPart != here.QuadPart) return;
  LARGE_INTEGER back{};
  back.QuadPart = lineStart;
  if (SetFilePointerEx(file, back, nullptr, FILE_BEGIN)) SetEndOfFile(file);
}

}  // namespace

LogFileWin::LogFileWin(std::wstring path, CreateFileFn createFile, ToFileTextFn toFileText)
    : path_(std::move(path)), createFile_(createFile), toFileText_(toFileText) {}

AppendOutcome LogFileWin::AppendLine(std::string_view line) {
  UniqueFile file = OpenForAppend(path_, createFile_);
  if (!file) return AppendOutcome::OpenFailed();

  LARGE_INTEGER lineStart{};
  if (!SetFilePointerEx(file.Get(), LARGE_INTEGER{}, &lineStart, FILE_CURRENT)) {
    return AppendOutcome::WriteFailed(static_cast<int>(GetLastError()));
  }
  // A line the conversion lost is a failed write, never an empty line.
  CodePageText text = toFileText_(line);
  if (text.bytes.empty() && !line.empty()) {
    const DWORD code = text.error != ERROR_SUCCESS ? text.error : ERROR_NO_UNICODE_TRANSLATION;
    return AppendOutcome::WriteFailed(static_cast<int>(code));
  }
  const std::string bytes = std::move(text.bytes) + "\r\n";
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  if (!ok || written != bytes.size()) {
    const DWORD code = ok ? ERROR_DISK_FULL : GetLastError();
    TakeBackPartialLine(file.Get(), lineStart.QuadPart);
    return AppendOutcome::WriteFailed(static_cast<int>(code));  // the handle closes here
  }
  if (!CloseHandle(file.Release())) {
    return AppendOutcome::WriteFailed(static_cast<int>(GetLastError()));
  }
  return AppendOutcome::Ok();
}

}  // namespace pirkamero::win
