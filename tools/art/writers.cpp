/*
 * Turns images held in memory into complete BMP, ICO and PNG files as byte vectors, and writes
 * such bytes to disk. Each encoder appends to its vector in file order through the Put helpers, so
 * sizes and offsets that come before the data are worked out first. Bitmap and icon fields are
 * little-endian and their rows run bottom-up, while PNG fields are big-endian and its rows run
 * top-down. Icon pixels are matched to a fixed palette, with transparency moved to a separate
 * one-bit mask. The only shared state is the tables built on first use.
 */
#include "writers.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace art {
namespace {

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Put32BigEndian(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Bitmap rows are padded to a multiple of four bytes, so the bits are rounded up to whole 32-bit
// words. A row 5 pixels wide at 24 bits has 120 bits, giving 4 words or 16 bytes.
int RowBytes(int width, int bitsPerPixel) {
  return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Writes the 40-byte header. A positive height means that rows are stored from the bottom up, and
// the zero colour count near the end means a full table for the bit depth.
void PutBitmapInfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::uint32_t size) {
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
  Put32(out, 0);  // BI_RGB
  Put32(out, size);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
}

bool Opaque(Rgba c) {
  return c.a >= 128;
}

// Appends a zeroed row of `bytes` and gives where it starts. Rows are
// written in place: GCC 14 at -O3 took a row's own vector, freed once
// copied, for a free of memory not from the heap.
std::size_t AppendRow(Bytes& out, int bytes) {
  // An offset, unlike a pointer, stays valid when the vector reallocates.
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(bytes), 0);
  return start;
}

Bytes EncodeIconImage(const Image& image, int bitsPerPixel) {
  const auto& palette = bitsPerPixel == 4 ? Palette16() : Palette256();
  const int xorRow = RowBytes(image.width, bitsPerPixel);
  const int andRow = RowBytes(image.width, 1);
  // A 32 x 32 icon at 4 bits has 16 colour bytes and 4 mask bytes a row, so 640 bytes in all.
  const auto size = static_cast<std::uint32_t>((xorRow + andRow) * image.height);
  Bytes out;
  // An icon's header gives twice the height: the colour bits, then the mask.
  PutBitmapInfoHeader(out, image.width, image.height * 2, bitsPerPixel, size);
  // The table must hold 2 to the power of the depth entries, since the pixels start right after
  // it. Entries are stored blue first, with a zero fourth byte.
  for (std::size_t i = 0; i < (1u << bitsPerPixel); ++i) {
    const Rgba c = i < palette.size() ? palette[i] : Rgba{};
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t row = AppendRow(out, xorRow);
    for (int x = 0; x < image.width; ++x) {
      const Rgba c = image.at(x, y);
      // Transparent pixels take index 0, black in both palettes, because the colour is XORed onto
      // the background that the mask has kept. Another colour there would tint what lies behind.
      const int index = Opaque(c) ? NearestIndex(palette, c) : 0;
      if (bitsPerPixel == 8) {
        out[row + x] = static_cast<std::uint8_t>(index);
      } else {
        // Two pixels share a byte, the left one in the high half. The OR relies on the row
        // starting out zeroed.
        out[row + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
      }
    }
  }
  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t row = AppendRow(out, andRow);
    for (int x = 0; x < image.width; ++x) {
      // A set bit means transparent, leftmost pixel in the highest bit: x = 10 sets 0x20 in the
      // row's second byte.
      if (!Opaque(image.at(x, y))) out[row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return out;
}

// The length counts the data alone, but the checksum covers the type and the data, so both are
// joined first. The type must have at least four characters.
void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
  Put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Put32BigEndian(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

// Black must stay first, as the icon encoder uses index 0 for transparent pixels.
const std::vector<Rgba>& Palette16() {
  static const std::vector<Rgba> palette = {
      {0, 0, 0, 255},       {128, 0, 0, 255},   {0, 128, 0, 255},   {128, 128, 0, 255},
      {0, 0, 128, 255},     {128, 0, 128, 255}, {0, 128, 128, 255}, {192, 192, 192, 255},
      {128, 128, 128, 255}, {255, 0, 0, 255},   {0, 255, 0, 255},   {255, 255, 0, 255},
      {0, 0, 255, 255},     {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255},
  };
  return palette;
}

const std::vector<Rgba>& Palette256() {
  // The 16 standard colours, a 6x6x6 colour cube and a ramp of greys.
  static const std::vector<Rgba> palette = [] {
    std::vector<Rgba> p = Palette16();
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          p.push_back({static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                       static_cast<std::uint8_t>(b * 51), 255});
    // The 16 colours and the 216 of the cube fill 232 entries, leaving 24 greys from 8 to 238 in
    // steps of 10.
    while (p.size() < 256) {
      const auto v = static_cast<std::uint8_t>(8 + (p.size() - 232) * 10);
      p.push_back({v, v, v, 255});
    }
    return p;
  }();
  return palette;
}

// Compares squared RGB distance and ignores alpha. On a tie the lowest index wins, so colours
// repeated in the cube resolve to the first 16 entries. An empty palette gives 0.
int NearestIndex(const std::vector<Rgba>& palette, Rgba colour) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = palette[i].r - colour.r, dg = palette[i].g - colour.g,
               db = palette[i].b - colour.b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

// Table-driven, one byte a step. Inverting on entry and exit lets a caller pass an earlier result
// as `crc` to continue over further data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

Bytes EncodeBmp24(const Image& image) {
  const int row = RowBytes(image.width, 24);
  const auto pixelBytes = static_cast<std::uint32_t>(row * image.height);
  Bytes out = {'B', 'M'};
  // The pixels follow a 14-byte file header and the 40-byte info header. A 120 x 260 image has
  // 360-byte rows, so 93600 pixel bytes and a file of 93654.
  Put32(out, 14 + 40 + pixelBytes);
  Put32(out, 0);
  Put32(out, 14 + 40);
  PutBitmapInfoHeader(out, image.width, image.height, 24, pixelBytes);
  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t line = AppendRow(out, row);
    for (int x = 0; x < image.width; ++x) {
      const Rgba c = image.at(x, y);
      out[line + x * 3] = c.b;
      out[line + x * 3 + 1] = c.g;
      out[line + x * 3 + 2] = c.r;
    }
  }
  return out;
}

Bytes EncodeIco(const std::vector<IconImage>& images) {
  // The images are encoded before anything is written because the directory ahead of them needs
  // their sizes. Each image pointer must be valid during the call.
  std::vector<Bytes> encoded;
  for (const auto& icon : images)
    encoded.push_back(EncodeIconImage(*icon.image, icon.bitsPerPixel));
  Bytes out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(images.size()));
  // Data begins after the 6-byte header and 16 bytes for each entry, so with two images the first
  // starts at 38.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Image& image = *images[i].image;
    // A side of 256 wraps to 0, which is how the format denotes 256.
    out.push_back(static_cast<std::uint8_t>(image.width));
    out.push_back(static_cast<std::uint8_t>(image.height));
    out.push_back(images[i].bitsPerPixel == 4 ? 16 : 0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(images[i].bitsPerPixel));
    Put32(out, static_cast<std::uint32_t>(encoded[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(encoded[i].size());
  }
  for (const auto& e : encoded) out.insert(out.end(), e.begin(), e.end());
  return out;
}

Bytes EncodePng(const Image& image) {
  Bytes raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < image.width; ++x) {
      const Rgba c = image.at(x, y);
      raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
    }
  }
  Bytes zlib = {0x78, 0x01};
  std::size_t pos = 0;
  // A stored block holds at most 65535 bytes, its length being 16 bits, followed by the length's
  // complement. A 120 x 260 image gives 125060 raw bytes, hence blocks of 65535 and 59525. Testing
  // at the end gives even empty data its final block.
  do {
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + len == raw.size();
    zlib.push_back(last ? 1 : 0);
    Put16(zlib, static_cast<std::uint32_t>(len));
    Put16(zlib, static_cast<std::uint32_t>(~len & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<long>(pos),
                raw.begin() + static_cast<long>(pos + len));
    pos += len;
  } while (pos < raw.size());
  // The Adler-32 checksum that closes a zlib stream, taken over the raw bytes and not the block
  // headers. Reducing at each step keeps both sums within 16 bits.
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32BigEndian(zlib, (b << 16) | a);

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32BigEndian(header, static_cast<std::uint32_t>(image.width));
  Put32BigEndian(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  PutPngChunk(out, "IHDR", header);
  PutPngChunk(out, "IDAT", zlib);
  PutPngChunk(out, "IEND", {});
  return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches late write errors, as well as a
  // failed open. The old contents are already gone by then.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
