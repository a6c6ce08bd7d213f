#include "common_controls.h"

namespace pirkamero::win {

UniqueModule LoadCommonControls() {
  UniqueModule library(LoadLibraryW(L"comctl32.dll"));
  if (!library) return library;
  using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  const auto init = reinterpret_cast<InitFn>(
      reinterpret_cast<void*>(GetProcAddress(library.Get(), "InitCommonControlsEx")));
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  if (init) init(&controls);
  return library;
}

}  // namespace pirkamero::win
