// Memory in the process that owns a window, for the messages whose lParam
// the receiver takes as an address of its own.
#pragma once

#include <windows.h>

namespace winprobe {

// A block in another process's memory, freed with its handle.
class RemoteBlock {
 public:
  RemoteBlock(HWND window, SIZE_T size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) {
      address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  ~RemoteBlock() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  bool Ok() const { return address_ != nullptr; }
  LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }
  template <class T>
  bool Write(const T& value) {
    return WriteProcessMemory(process_, address_, &value, sizeof value, nullptr) != 0;
  }
  template <class T>
  bool Read(T& value) const {
    return ReadProcessMemory(process_, address_, &value, sizeof value, nullptr) != 0;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

}  // namespace winprobe
