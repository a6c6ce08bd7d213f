// The Windows icon files: each image drawn afresh at each size the shell
// asks for at 100 to 300 per cent, so none is stretched.
#pragma once

#include <array>

#include "image.h"
#include "writers.h"

namespace art {

// The small and large icon sizes at 96, 120 and 144 dots per inch (16/32,
// 20/40, 24/48); at 192 the small one is 32 and the large one is scaled
// down from nothing smaller than 48.
inline constexpr std::array<int, 6> kIconSizes{16, 20, 24, 32, 40, 48};

// A level icon: the pie in the level colour at every size, in the 16
// standard colours.
Bytes EncodeLevelIcon(Rgba levelColour);

// The application icon: the chip at every size in 16 colours, then at
// every size in 256.
Bytes EncodeMainIcon();

}  // namespace art
