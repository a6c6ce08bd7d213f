/*
 * Maps the library and registers its window classes; the caller must keep the returned module
 * while windows of those classes exist.
 */
#include "common_controls.h"

#include "dyn_calls.h"

namespace pirkamero::win {

UniqueModule LoadCommonControls() {
  UniqueModule library = dyn::LoadComctl32();
  if (!library) return library;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  if (const auto init = dyn::Comctl32Of(library.Get()).InitCommonControlsEx) init(&controls);
  return library;
}

}  // namespace pirkamero::win
