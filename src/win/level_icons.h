// The level icons at the sizes the system shows them at one density, each
// taken from the image of its size in the resource rather than stretched.
#pragma once

#include <array>
#include <cstddef>

#include "handles.h"
#include "level.h"
#include "win_api.h"

namespace pirkamero::win {

// The three level icons at the sizes the system shows them at one density.
class LevelIcons {
 public:
  explicit LevelIcons(HINSTANCE instance);

  // Loads GREEN, YELLOW and RED at the small and large icon sizes for `dpi`
  // (SM_CXSMICON / SM_CXICON at that dpi); nothing when already loaded at
  // it. An icon that cannot be loaded keeps the one loaded before: false
  // then, and the next Load at the same dpi tries again. The icons it
  // replaces live on until the next Load, as the window and the tray show
  // them until they are given the new ones.
  bool Load(UINT dpi);

  // Null until a load of that icon has succeeded.
  HICON Small(Level level) const { return small_[Index(level)].Get(); }
  HICON Large(Level level) const { return large_[Index(level)].Get(); }
  // The density of the last complete load; 0 before one.
  UINT Dpi() const { return dpi_; }

 private:
  static std::size_t Index(Level level) { return static_cast<std::size_t>(level); }

  HINSTANCE instance_;
  UINT dpi_ = 0;
  std::array<UniqueIcon, 3> small_;
  std::array<UniqueIcon, 3> large_;
  std::array<UniqueIcon, 6> replaced_;
};

}  // namespace pirkamero::win
