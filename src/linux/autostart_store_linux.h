// Start at log-on on Linux desktops: the desktop entry "Kolbrix.desktop" in
// $XDG_CONFIG_HOME/autostart (default ~/.config/autostart).
#pragma once

#include <string>

#include "autostart.h"
#include "desktop_entry.h"

namespace pirkamero::linux {

// $XDG_CONFIG_HOME/autostart, or $HOME/.config/autostart; "" when neither
// variable gives an absolute path.
std::string AutostartFolder();

class AutostartStoreLinux : public AutostartStore {
 public:
  // `folder` holds the entry; `fileName` is "Kolbrix.desktop".
  AutostartStoreLinux(std::string folder, std::string fileName);
  std::unique_ptr<AutostartKey> Open(Access access) override;

 private:
  std::string folder_;
  std::string fileName_;
};

}  // namespace pirkamero::linux
