// Test helper for the Windows edition's fault suite: prints the handle
// count and the thread count of the first process with the given
// executable name, as "HANDLES THREADS", from the system's process list
// (under Wine the list comes from wineserver, which owns the handles).
// Exits 1 when there is no such process. Usage: proc_stats NAME.exe
#include <windows.h>
// After windows.h, which they need.
#include <winternl.h>

#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: proc_stats NAME.exe\n", stderr);
    return 2;
  }
  using Query = NTSTATUS(WINAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return 1;
  std::vector<unsigned char> buffer(1 << 20);
  ULONG needed = 0;
  while (query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
               &needed) != 0) {
    if (buffer.size() >= (64u << 20)) return 1;
    buffer.resize(buffer.size() * 2);
  }
  for (std::size_t offset = 0;;) {
    const auto* info = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
    const UNICODE_STRING& name = info->ImageName;
    if (name.Buffer != nullptr &&
        CompareStringOrdinal(name.Buffer, name.Length / 2, argv[1], -1, TRUE) == CSTR_EQUAL) {
      std::printf("%lu %lu\n", info->HandleCount, info->NumberOfThreads);
      return 0;
    }
    if (info->NextEntryOffset == 0) return 1;
    offset += info->NextEntryOffset;
  }
}
