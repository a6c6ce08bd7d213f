// The window font: "MS Sans Serif", or a sans-serif face of the same size
// where that face is missing or cannot show the program's letters.
#pragma once

#include "handles.h"

namespace pirkamero::win {

// `pixelHeight` is the character height (a negative LOGFONT height).
UniqueFont MakeWindowFont(int pixelHeight, bool bold, bool aliased = false);

}  // namespace pirkamero::win
