// File formats for the art: BMP, ICO (paletted, with AND mask) and PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace art {

using Bytes = std::vector<std::uint8_t>;

// Uncompressed 24-bit bitmap, bottom-up. Alpha is ignored.
Bytes EncodeBmp24(const Image& image);

// One icon image: the picture and its colour depth, 4 (the 16 standard
// colours) or 8 (a 256-colour palette). Pixels with alpha below 128 are
// transparent through the AND mask.
struct IconImage {
  const Image* image;
  int bitsPerPixel;
};
Bytes EncodeIco(const std::vector<IconImage>& images);

// RGBA PNG with stored (uncompressed) deflate blocks.
Bytes EncodePng(const Image& image);

// The palettes used by the icons.
const std::vector<Rgba>& Palette16();
const std::vector<Rgba>& Palette256();
int NearestIndex(const std::vector<Rgba>& palette, Rgba colour);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace art
