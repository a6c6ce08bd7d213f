/*
 * Renders one picture per icon size, then pairs the finished set with each colour depth for a
 * single encoding.
 */
#include "icons.h"

#include <initializer_list>
#include <vector>

#include "pictures.h"

namespace art {
namespace {

// The images are kept until encoded: IconImage only points at them.
Bytes Encode(const std::vector<Image>& images, std::initializer_list<int> depths) {
  std::vector<IconImage> entries;
  for (const int bits : depths) {
    // Bound by reference, since the address of a loop copy would dangle.
    for (const Image& image : images) entries.push_back({&image, bits});
  }
  return EncodeIco(entries);
}

}  // namespace

Bytes EncodeLevelIcon(Rgba levelColour) {
  std::vector<Image> pies;
  for (const int size : kIconSizes) pies.push_back(DrawPie(levelColour, size));
  return Encode(pies, {4});
}

Bytes EncodeMainIcon() {
  std::vector<Image> chips;
  for (const int size : kIconSizes) chips.push_back(DrawChip(size));
  // Seven sizes at two depths make 14 entries, the 4-bit ones first.
  return Encode(chips, {4, 8});
}

}  // namespace art
