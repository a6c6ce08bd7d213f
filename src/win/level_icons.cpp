#include "level_icons.h"

#include <string>
#include <utility>

#include "dpi.h"
#include "dyn_calls.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

// An icon of its own (not shared), so that it can be destroyed when the
// density changes. LoadIconWithScaleDown takes the image of the size, or
// scales down a larger one, which looks better than LoadImageW's
// stretching of the nearest; LoadImageW where comctl32 has no such
// function or is not mapped.
UniqueIcon LoadIconAt(HINSTANCE instance, const std::wstring& name, int size) {
  if (const auto scaleDown = dyn::MappedComctl32().LoadIconWithScaleDown) {
    HICON icon = nullptr;
    if (SUCCEEDED(scaleDown(instance, name.c_str(), size, size, &icon)) && icon) {
      return UniqueIcon(icon);
    }
  }
  return UniqueIcon(
      static_cast<HICON>(LoadImageW(instance, name.c_str(), IMAGE_ICON, size, size, 0)));
}

// Replaces `held` only with an icon that loaded, keeping the old one in
// `replaced`.
bool Replace(UniqueIcon& held, UniqueIcon loaded, UniqueIcon& replaced) {
  if (!loaded) return false;
  replaced = std::exchange(held, std::move(loaded));
  return true;
}

}  // namespace

LevelIcons::LevelIcons(HINSTANCE instance) : instance_(instance) {}

bool LevelIcons::Load(UINT dpi) {
  if (dpi == dpi_) return true;
  const int smallSize = MetricForDpi(SM_CXSMICON, dpi);
  const int largeSize = MetricForDpi(SM_CXICON, dpi);
  // Those replaced last time are shown nowhere by now.
  for (UniqueIcon& old : replaced_) old.Reset();
  bool all = true;
  for (const Level level : {Level::Red, Level::Yellow, Level::Green}) {
    const std::size_t i = Index(level);
    const std::wstring name = Widen(LevelIconName(level));
    all = Replace(small_[i], LoadIconAt(instance_, name, smallSize), replaced_[2 * i]) && all;
    all = Replace(large_[i], LoadIconAt(instance_, name, largeSize), replaced_[2 * i + 1]) && all;
  }
  if (all) dpi_ = dpi;
  return all;
}

}  // namespace pirkamero::win
