// The autostart store on Windows: the value under the machine-wide Run key.
#pragma once

#include <string>

#include "autostart.h"
#include "win_api.h"

namespace pirkamero::win {

class AutostartStoreWin final : public AutostartStore {
 public:
  // The program uses HKLM and the Run key; tests may give another place.
  AutostartStoreWin(HKEY root, std::wstring keyPath, std::wstring valueName);
  std::unique_ptr<AutostartKey> Open(Access access) override;

 private:
  HKEY root_;
  std::wstring keyPath_;
  std::wstring valueName_;
};

// The store the program uses: HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run,
// value "Kolbrix".
AutostartStoreWin MachineRunKey();

}  // namespace pirkamero::win
