// The Windows icon files: an image drawn afresh at each size the system
// shows icons at from 100 to 200 per cent, so none is stretched.
#pragma once

#include <array>

#include "image.h"
#include "writers.h"

namespace art {

// The small and large icon sizes at 96, 120, 144 and 192 dots per inch:
// 16/32, 20/40, 24/48, 32/64.
inline constexpr std::array<int, 7> kIconSizes{16, 20, 24, 32, 40, 48, 64};

// A level icon: the pie in the level colour at every size, in the 16
// standard colours.
Bytes EncodeLevelIcon(Rgba levelColour);

// The application icon: the chip at every size in 16 colours, then at
// every size in 256.
Bytes EncodeMainIcon();

}  // namespace art
