/*
 * Reads, writes and deletes a single registry value through a key that stays open as long as its
 * RunKey lives. AutostartStoreWin holds only the location; each Open yields a fresh RunKey that
 * owns its handle, or null if the key cannot be had. What the stored bytes mean is left to
 * StoredRunValue.
 */
#include "autostart_store_win.h"

#include <algorithm>

#include "handles.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

class RunKey final : public AutostartKey {
 public:
  RunKey(UniqueKey key, const std::wstring& valueName) : key_(std::move(key)), name_(valueName) {}

  // Asks for type and size first, then for the data. A failed first query gives an empty result, a
  // failed second one passes nullopt, and data that is empty or not text is never fetched.
  StoredValue Read() override {
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key_.Get(), name_.c_str(), nullptr, &type, nullptr, &bytes) !=
        ERROR_SUCCESS) {
      return {};
    }
    if (bytes == 0 || !IsRegistryText(type)) return StoredRunValue(type, bytes, "");
    std::string data(bytes, '\0');
    DWORD got = bytes;
    if (RegQueryValueExW(key_.Get(), name_.c_str(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS) {
      return StoredRunValue(type, bytes, std::nullopt);
    }
    // The value can change between the two queries, so the second length counts: 40 bytes
    // announced and 30 read leave 30.
    data.resize(std::min<std::size_t>(got, data.size()));
    return StoredRunValue(type, bytes, data);
  }

  bool Write(std::string_view data) override {
    const std::wstring wide = Widen(data);
    // The size is in bytes and includes the terminating null: "abc" takes 8.
    const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key_.Get(), name_.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(wide.c_str()), bytes) == ERROR_SUCCESS;
  }

  DeleteResult Delete() override {
    const LSTATUS status = RegDeleteValueW(key_.Get(), name_.c_str());
    if (status == ERROR_SUCCESS) return DeleteResult::Deleted;
    if (status == ERROR_FILE_NOT_FOUND) return DeleteResult::Absent;
    return DeleteResult::Failed;
  }

 private:
  UniqueKey key_;
  std::wstring name_;
};

}  // namespace

AutostartStoreWin::AutostartStoreWin(HKEY root, std::wstring keyPath, std::wstring valueName)
    : root_(root), keyPath_(std::move(keyPath)), valueName_(std::move(valueName)) {}

std::unique_ptr<AutostartKey> AutostartStoreWin::Open(Access access) {
  HKEY key = nullptr;
  LSTATUS status;
  if (access == Access::ReadWrite) {
    // Creates the key if it is missing, whereas reading fails then. Full access under HKLM
    // normally needs elevation.
    status = RegCreateKeyExW(root_, keyPath_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr);
  } else {
    status = RegOpenKeyExW(root_, keyPath_.c_str(), 0, KEY_READ, &key);
  }
  if (status != ERROR_SUCCESS) return nullptr;
  return std::make_unique<RunKey>(UniqueKey(key), valueName_);
}

AutostartStoreWin MachineRunKey() {
  return AutostartStoreWin(HKEY_LOCAL_MACHINE, Widen(text::kRunKeyPath),
                           Widen(text::kAutostartName));
}

}  // namespace pirkamero::win
