// The program's pictures, drawn in code so that no binary art is kept.
#pragma once

#include "image.h"

namespace art {

// The level icon: a disc filling 32 x 32 with a black outline, split by two
// black radii (12 and 8 o'clock) into a white third at the upper left and
// two thirds in the level colour; transparent outside the disc. Other
// sizes are drawn afresh at their size.
Image DrawPie(Rgba levelColour, int size = 32);

// The application icon: a grey memory chip seen from an angle, with pins
// along its two lower edges, on a transparent ground.
Image DrawChip(int size);

// About window: memory modules on a black ground, 120 x 260 times `scale`.
Image DrawModules(int scale = 1);

// About window: a logo of a landscape with a sun, 144 x 73 times `scale`.
Image DrawLogo(int scale = 1);

}  // namespace art
