// The program's own path, taken whole however long it is: a copy of a small
// program in folders of growing depth registers the path it takes as its
// own, and the Run value must hold that whole path between quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <winternl.h>

#include "handles.h"
#include "program_path_win.h"
#include "temp_dir.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

// Paths past MAX_PATH need the long-path prefix for the file calls.
std::wstring Long(const std::wstring& path) {
  return L"\\\\?\\" + path;
}

// The documented process calls cut the program's name at MAX_PATH (so does
// Wine's CreateProcessW), which is how a long-path program is never started
// by them; the system's own start of a process takes the name whole.
struct ProcessInformation {
  ULONG size;
  HANDLE process;
  HANDLE thread;
  struct {
    HANDLE process;
    HANDLE thread;
  } clientId;
  BYTE imageInformation[64];
};
using CreateParameters = NTSTATUS(NTAPI*)(RTL_USER_PROCESS_PARAMETERS**, const UNICODE_STRING*,
                                          const UNICODE_STRING*, const UNICODE_STRING*,
                                          const UNICODE_STRING*, PWSTR, const UNICODE_STRING*,
                                          const UNICODE_STRING*, const UNICODE_STRING*,
                                          const UNICODE_STRING*, ULONG);
using CreateProcessNt = NTSTATUS(NTAPI*)(UNICODE_STRING*, ULONG, RTL_USER_PROCESS_PARAMETERS*,
                                         void*, void*, HANDLE, BOOLEAN, HANDLE, HANDLE,
                                         ProcessInformation*);
using DestroyParameters = NTSTATUS(NTAPI*)(RTL_USER_PROCESS_PARAMETERS*);

UNICODE_STRING Counted(std::wstring& text) {
  const auto bytes = static_cast<USHORT>(text.size() * sizeof(wchar_t));
  return {bytes, bytes, text.data()};
}

template <typename Function>
Function NtdllFunction(const char* name) {
  // Through void*: the exported address has no type of its own.
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// Starts `exe` (a full path) with no arguments; its exit code, or -1 when it
// did not start or end.
long RunWhole(std::wstring exe) {
  const auto createParameters = NtdllFunction<CreateParameters>("RtlCreateProcessParametersEx");
  const auto createProcess = NtdllFunction<CreateProcessNt>("RtlCreateUserProcess");
  const auto destroyParameters = NtdllFunction<DestroyParameters>("RtlDestroyProcessParameters");
  if (!createParameters || !createProcess || !destroyParameters) return -1;

  std::wstring ntPath = L"\\??\\" + exe;
  std::wstring commandLine = L"\"" + exe + L"\"";
  UNICODE_STRING image = Counted(exe);
  UNICODE_STRING ntImage = Counted(ntPath);
  UNICODE_STRING command = Counted(commandLine);
  RTL_USER_PROCESS_PARAMETERS* parameters = nullptr;
  constexpr ULONG kNormalized = 1;
  if (createParameters(&parameters, &image, nullptr, nullptr, &command, nullptr, nullptr, nullptr,
                       nullptr, nullptr, kNormalized) != 0) {
    return -1;
  }
  ProcessInformation info{};
  info.size = sizeof info;
  const NTSTATUS status = createProcess(&ntImage, OBJ_CASE_INSENSITIVE, parameters, nullptr,
                                        nullptr, nullptr, FALSE, nullptr, nullptr, &info);
  destroyParameters(parameters);
  if (status != 0) return -1;
  UniqueFile process(info.process);
  UniqueFile thread(info.thread);
  ResumeThread(thread.Get());  // it starts suspended
  if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.Get(), 1);
    return -1;
  }
  DWORD code = 1;
  GetExitCodeProcess(process.Get(), &code);
  return static_cast<long>(code);
}

std::wstring RunValue() {
  HKEY raw = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(text::kRunKeyPath).c_str(), 0, KEY_READ, &raw) !=
      ERROR_SUCCESS) {
    return L"<no key>";
  }
  UniqueKey key(raw);
  DWORD type = 0;
  DWORD bytes = 0;
  const std::wstring name = Widen(text::kAutostartName);
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) {
    return L"<absent>";
  }
  std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
  RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                   &bytes);
  if (type != REG_SZ) return L"<not REG_SZ>";
  // Stored with its terminating zero: the last stored unit is the zero.
  if (bytes < sizeof(wchar_t) || data[bytes / sizeof(wchar_t) - 1] != L'\0') return L"<no zero>";
  return std::wstring(data.data(), bytes / sizeof(wchar_t) - 1);
}

void DeleteRunValue() {
  HKEY raw = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(text::kRunKeyPath).c_str(), 0, KEY_ALL_ACCESS,
                    &raw) == ERROR_SUCCESS) {
    UniqueKey key(raw);
    RegDeleteValueW(key.Get(), Widen(text::kAutostartName).c_str());
  }
}

TEST(ProgramPathTest, TheWholePathIsTakenAndRegistered) {
  const std::wstring testProgram = ProgramPath();
  const std::wstring probe =
      testProgram.substr(0, testProgram.size() - FileNameOf(testProgram).size()) +
      L"program_path_probe.exe";
  ASSERT_NE(GetFileAttributesW(probe.c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(probe);

  // One folder name of 60 characters, repeated: 0, 1 and 5 levels deep.
  const std::wstring folder(60, L'm');
  for (int depth : {0, 1, 5}) {
    test::TempDir dir;
    std::wstring place = dir.File(L"Pirkamérő");
    ASSERT_TRUE(CreateDirectoryW(Long(place).c_str(), nullptr));
    for (int i = 0; i < depth; ++i) {
      place += L"\\" + folder;
      ASSERT_TRUE(CreateDirectoryW(Long(place).c_str(), nullptr)) << GetLastError();
    }
    const std::wstring copy = place + L"\\pirkamero.exe";
    SCOPED_TRACE(std::to_string(copy.size()) + " characters: " + Narrow(copy));
    if (depth == 5) {
      ASSERT_GT(copy.size(), 260u);
    }
    ASSERT_TRUE(CopyFileW(probe.c_str(), Long(copy).c_str(), FALSE)) << GetLastError();

    DeleteRunValue();
    EXPECT_EQ(RunWhole(copy), 0);
    EXPECT_EQ(Narrow(RunValue()), Narrow(L"\"" + copy + L"\""));
    DeleteRunValue();
    DeleteFileW(Long(copy).c_str());
  }
}

}  // namespace
}  // namespace pirkamero::win
