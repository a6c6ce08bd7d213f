// The log adapter against real files with real share modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "handles.h"
#include "log_file_win.h"
#include "temp_dir.h"

namespace pirkamero::win {
namespace {

// Checks that LogFileWin appends one CR LF line per call, closes the file again and reports a
// failed open as an outcome. Tests prepare files with Write or CreateFileW, call AppendLine and
// compare the whole file through Contents. Both helpers work in binary mode, so line ends and code
// page bytes are compared exactly as stored. Each test has its own temporary folder.
std::string Contents(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so no handle of ours is left to disturb the log's open.
void Write(const std::wstring& path, const std::string& bytes) {
  std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

class LogFileWinTest : public ::testing::Test {
 protected:
  // The order of these members matters: path is built from dir, and log from path.
  test::TempDir dir;
  std::wstring path = dir.File(L"mem.log");
  LogFileWin log{path};
};

TEST_F(LogFileWinTest, CreatesTheFileWithOneLineEndedByCrLf) {
  EXPECT_EQ(log.AppendLine("14:03:27 Szabad memoria: 524288 kB (512.0 MB) 25%"),
            AppendOutcome::Ok());
  EXPECT_EQ(Contents(path), "14:03:27 Szabad memoria: 524288 kB (512.0 MB) 25%\r\n");
}

TEST_F(LogFileWinTest, AppendsAtTheEndAndKeepsWhatWasThereAcrossRuns) {
  Write(path, "earlier run\r\n");
  EXPECT_EQ(log.AppendLine("one"), AppendOutcome::Ok());
  // A second object on the same path plays the program's next start.
  LogFileWin nextRun(path);
  EXPECT_EQ(nextRun.AppendLine("two"), AppendOutcome::Ok());
  EXPECT_EQ(Contents(path), "earlier run\r\none\r\ntwo\r\n");
}

// Another copy of the program may create the log between any look at the
// folder and the open: its lines stay.
TEST_F(LogFileWinTest, ALogCreatedJustBeforeTheOpenKeepsItsLines) {
  struct OtherCopy {
    // Has the signature and calling convention of CreateFileW, because LogFileWin calls it through
    // a pointer in that function's place.
    static HANDLE WINAPI CreateFirst(LPCWSTR name, DWORD access, DWORD share,
                                     LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                     HANDLE templateFile) {
      // Runs at the very moment of the log's open, the latest point at which another copy could
      // create the file.
      if (GetFileAttributesW(name) == INVALID_FILE_ATTRIBUTES) {
        Write(name, "other copy\r\n");
      }
      // The log's own arguments go through unchanged, so a disposition that truncates would lose
      // the other copy's line and fail the test.
      return CreateFileW(name, access, share, security, disposition, flags, templateFile);
    }
  };
  LogFileWin racing(path, &OtherCopy::CreateFirst);
  EXPECT_EQ(racing.AppendLine("this copy"), AppendOutcome::Ok());
  EXPECT_EQ(Contents(path), "other copy\r\nthis copy\r\n");
}

TEST_F(LogFileWinTest, LeavesTheFileClosedAfterEachLine) {
  ASSERT_EQ(log.AppendLine("x"), AppendOutcome::Ok());
  // Nobody may hold it: an exclusive open succeeds.
  UniqueFile exclusive(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // With share mode 0 the open fails if any other handle to the file still exists.
  EXPECT_TRUE(exclusive);
}

TEST_F(LogFileWinTest, WritesTheAnsiCodePage) {
  struct Case {
    UINT codePage;
    const char* utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {1252, "mem\xC3\xB3ria", "mem\xF3ria"},                // ó
      {1250, "mem\xC3\xB3ria", "mem\xF3ria"},                // ó
      {1250, "Pirkam\xC3\xA9r\xC5\x91", "Pirkam\xE9r\xF5"},  // ő exists in 1250
      {1252, "Pirkam\xC3\xA9r\xC5\x91", "Pirkam\xE9r?"},     // and lacks in 1252
  };
  const UINT acp = GetACP();
  int checked = 0;
  for (const Case& c : cases) {
    // The test cannot choose the system's code page, so only the rows for the current one run: two
    // on 1250, two on 1252, otherwise the test is skipped.
    if (c.codePage != acp) continue;
    SCOPED_TRACE(c.utf8);
    // Removes the previous row's line, so the file holds only this one.
    DeleteFileW(path.c_str());
    ASSERT_EQ(log.AppendLine(c.utf8), AppendOutcome::Ok());
    EXPECT_EQ(Contents(path), c.bytes + "\r\n");
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "ANSI code page " << acp << " is neither 1250 nor 1252";
}

// Windows refuses any flag for a conversion to UTF-8, the ANSI code page
// with "Use Unicode UTF-8 for worldwide language support" on; Wine takes
// them, so its conversion stands in here only where the flags are none.
struct RefusesFlags {
  static int WINAPI Convert(UINT codePage, DWORD flags, LPCWCH wide, int wideLength, LPSTR out,
                            int outSize, LPCCH defaultChar, LPBOOL usedDefault) {
    if (flags != 0) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    return WideCharToMultiByte(codePage, flags, wide, wideLength, out, outSize, defaultChar,
                               usedDefault);
  }
  static CodePageText ToUtf8(std::string_view utf8) { return ToCodePage(utf8, CP_UTF8, &Convert); }
};

TEST_F(LogFileWinTest, WritesTheLineUnderAUtf8AnsiCodePage) {
  LogFileWin utf8Log(path, &CreateFileW, &RefusesFlags::ToUtf8);
  EXPECT_EQ(utf8Log.AppendLine("14:03:27 Szabad mem\xC3\xB3ria: 524288 kB (512.0 MB) 25%"),
            AppendOutcome::Ok());
  EXPECT_EQ(Contents(path), "14:03:27 Szabad mem\xC3\xB3ria: 524288 kB (512.0 MB) 25%\r\n");
}

// A line the conversion loses is a failed write with the system's code, as
// the user is told of other write failures; the file stays as it was.
TEST_F(LogFileWinTest, ALineTheConversionLosesIsAWriteFailure) {
  struct Case {
    const char* name;
    LogFileWin::ToFileTextFn convert;
    AppendOutcome outcome;
    std::string message;
  };
  const Case cases[] = {
      {"flags refused",
       [](std::string_view utf8) {
         struct AlwaysRefused {
           static int WINAPI Convert(UINT, DWORD, LPCWCH, int, LPSTR, int, LPCCH, LPBOOL) {
             SetLastError(ERROR_INVALID_FLAGS);
             return 0;
           }
         };
         return ToCodePage(utf8, CP_UTF8, &AlwaysRefused::Convert);
       },
       AppendOutcome::WriteFailed(ERROR_INVALID_FLAGS), "I/O error 1004"},
      {"no bytes and no reason", [](std::string_view) { return CodePageText{}; },
       AppendOutcome::WriteFailed(ERROR_NO_UNICODE_TRANSLATION), "I/O error 1113"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(path, "earlier run\r\n");
    LogFileWin lossy(path, &CreateFileW, c.convert);
    const AppendOutcome outcome = lossy.AppendLine("14:03:27 Szabad memoria");
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(IoErrorText(outcome), c.message);
    EXPECT_EQ(Contents(path), "earlier run\r\n");
  }
}

TEST_F(LogFileWinTest, OpenFailuresAreIoError103) {
  struct Case {
    const char* name;
    // holder keeps a handle open past the end of prepare, while the line is being appended.
    void (*prepare)(const std::wstring& path, UniqueFile& holder);
  };
  const Case cases[] = {
      {"read-only file",
       [](const std::wstring& p, UniqueFile&) {
         Write(p, "kept\r\n");
         SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_READONLY);
       }},
      {"directory of that name",
       [](const std::wstring& p, UniqueFile&) { CreateDirectoryW(p.c_str(), nullptr); }},
      {"held open for writing by another handle",
       [](const std::wstring& p, UniqueFile& holder) {
         // This handle shares both reading and writing, so the expected failure has to come from
         // the share mode the log itself asks for.
         holder.Reset(CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
       }},
      {"held open by a reader that lets nobody write",
       [](const std::wstring& p, UniqueFile& holder) {
         Write(p, "");
         // The reverse case: here the existing handle's share mode refuses a writer.
         holder.Reset(CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case, so a read-only file or a directory does not carry over to the next.
    test::TempDir own;
    const std::wstring file = own.File(L"mem.log");
    // Declared after the folder, so its handle is closed before the folder object is destroyed.
    UniqueFile holder;
    c.prepare(file, holder);
    LogFileWin target(file);
    const AppendOutcome outcome = target.AppendLine("line");
    EXPECT_EQ(outcome, AppendOutcome::OpenFailed());
    EXPECT_EQ(IoErrorText(outcome), "I/O error 103");
  }
  // The read-only file keeps its content.
  test::TempDir own;
  const std::wstring file = own.File(L"mem.log");
  Write(file, "kept\r\n");
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
  LogFileWin(file).AppendLine("line");
  EXPECT_EQ(Contents(file), "kept\r\n");
}

// An open the system refuses `refusals` times with `error`, and then makes.
struct RefusedOpen {
  static inline int refusals = 0;
  static inline DWORD error = ERROR_SUCCESS;
  static inline int calls = 0;
  static HANDLE WINAPI Open(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE model) {
    if (++calls <= refusals) {
      SetLastError(error);
      return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(name, access, share, security, disposition, flags, model);
  }
};

// Another copy holds the log for the moment of its own line: the open is
// tried again a little later, a few times; what holds it longer, or
// refuses it for another reason, fails the line at once as before.
TEST_F(LogFileWinTest, AnOpenRefusedForSharingIsTriedAgainAFewTimes) {
  struct Case {
    const char* name;
    int refusals;
    DWORD error;
    AppendOutcome outcome;
    int calls;
    std::string contents;
  };
  const Case cases[] = {
      {"held once", 1, ERROR_SHARING_VIOLATION, AppendOutcome::Ok(), 2, "kept\r\nline\r\n"},
      {"held for four tries", 4, ERROR_SHARING_VIOLATION, AppendOutcome::Ok(), 5,
       "kept\r\nline\r\n"},
      {"held for longer", 100, ERROR_SHARING_VIOLATION, AppendOutcome::OpenFailed(), 5, "kept\r\n"},
      {"access denied", 100, ERROR_ACCESS_DENIED, AppendOutcome::OpenFailed(), 1, "kept\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(path, "kept\r\n");
    RefusedOpen::refusals = c.refusals;
    RefusedOpen::error = c.error;
    RefusedOpen::calls = 0;
    LogFileWin held(path, &RefusedOpen::Open);
    EXPECT_EQ(held.AppendLine("line"), c.outcome);
    EXPECT_EQ(RefusedOpen::calls, c.calls);
    EXPECT_EQ(Contents(path), c.contents);
  }
}

TEST_F(LogFileWinTest, AReaderThatSharesWritingDoesNotStopTheLog) {
  Write(path, "");
  // Differs from the refusing reader above only in FILE_SHARE_WRITE. The log must share reading in
  // turn, or this open handle would block it.
  UniqueFile reader(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(reader);
  EXPECT_EQ(log.AppendLine("read while written"), AppendOutcome::Ok());
}

}  // namespace
}  // namespace pirkamero::win
