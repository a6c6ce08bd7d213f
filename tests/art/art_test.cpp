// Reads the encoded files back the way a loader would and checks the
// pictures the program relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "icons.h"
#include "pictures.h"
#include "writers.h"

namespace art {
namespace {

std::uint32_t U16(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return U16(b, at) | (U16(b, at + 2) << 16);
}
std::uint32_t BigU32(const Bytes& b, std::size_t at) {
  return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// One image of an icon file, decoded to palette indexes and mask bits.
struct DecodedIcon {
  int width = 0, height = 0, bits = 0, colourCount = 0;
  std::vector<Rgba> palette;
  std::vector<int> index;         // top row first
  std::vector<bool> transparent;  // AND mask
  int At(int x, int y) const { return index[y * width + x]; }
  bool Clear(int x, int y) const { return transparent[y * width + x]; }
};

std::vector<DecodedIcon> DecodeIco(const Bytes& file) {
  EXPECT_EQ(U16(file, 0), 0u);
  EXPECT_EQ(U16(file, 2), 1u);
  std::vector<DecodedIcon> icons;
  for (std::uint32_t i = 0; i < U16(file, 4); ++i) {
    const std::size_t entry = 6 + 16 * i;
    DecodedIcon icon;
    icon.width = file[entry];
    icon.height = file[entry + 1];
    icon.colourCount = file[entry + 2];
    icon.bits = static_cast<int>(U16(file, entry + 6));
    const std::size_t size = U32(file, entry + 8), at = U32(file, entry + 12);
    EXPECT_LE(at + size, file.size());
    EXPECT_EQ(U32(file, at), 40u);
    EXPECT_EQ(static_cast<int>(U32(file, at + 4)), icon.width);
    EXPECT_EQ(static_cast<int>(U32(file, at + 8)), icon.height * 2);
    EXPECT_EQ(static_cast<int>(U16(file, at + 14)), icon.bits);
    std::size_t p = at + 40;
    for (int c = 0; c < (1 << icon.bits); ++c, p += 4) {
      icon.palette.push_back({file[p + 2], file[p + 1], file[p], 255});
    }
    const int xorRow = ((icon.width * icon.bits + 31) / 32) * 4;
    const int andRow = ((icon.width + 31) / 32) * 4;
    EXPECT_EQ(size, 40 + 4u * (1u << icon.bits) +
                        static_cast<std::size_t>((xorRow + andRow) * icon.height));
    icon.index.resize(icon.width * icon.height);
    icon.transparent.resize(icon.width * icon.height);
    for (int y = 0; y < icon.height; ++y) {
      const std::size_t row = p + static_cast<std::size_t>((icon.height - 1 - y) * xorRow);
      const std::size_t mask = p + static_cast<std::size_t>(icon.height * xorRow) +
                               static_cast<std::size_t>((icon.height - 1 - y) * andRow);
      for (int x = 0; x < icon.width; ++x) {
        icon.index[y * icon.width + x] =
            icon.bits == 8 ? file[row + x]
                           : (x % 2 ? file[row + x / 2] & 15 : file[row + x / 2] >> 4);
        icon.transparent[y * icon.width + x] = (file[mask + x / 8] >> (7 - x % 8)) & 1;
      }
    }
    icons.push_back(icon);
  }
  return icons;
}

// The bytes of image `i` of an icon file.
Bytes ImageBytes(const Bytes& file, std::size_t i) {
  const std::size_t entry = 6 + 16 * i, size = U32(file, entry + 8), at = U32(file, entry + 12);
  return Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + size));
}

// Each size the shell asks for has its own image, drawn at that size in the
// 16 standard colours: none is a stretched copy of another.
TEST(LevelIcon, HoldsThePieAtEveryIconSizeInTheStandardSixteenColours) {
  struct Case {
    Rgba colour;
    int paletteIndex;
  };
  const Case cases[] = {{{0, 255, 0, 255}, 10}, {{255, 255, 0, 255}, 11}, {{255, 0, 0, 255}, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paletteIndex);
    const Bytes file = EncodeLevelIcon(c.colour);
    const auto icons = DecodeIco(file);
    ASSERT_EQ(icons.size(), kIconSizes.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
      const int size = kIconSizes[i];
      SCOPED_TRACE(size);
      const DecodedIcon& icon = icons[i];
      EXPECT_EQ(icon.width, size);
      EXPECT_EQ(icon.height, size);
      EXPECT_EQ(icon.colourCount, 16);
      EXPECT_EQ(icon.bits, 4);
      EXPECT_EQ(icon.palette[c.paletteIndex], c.colour);
      const int last = size - 1, mid = size / 2;
      // Outside the disc: the corners are transparent.
      for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
        EXPECT_TRUE(icon.Clear(x, y)) << x << "," << y;
      }
      // The outline, at the edges' midpoints, is opaque black.
      for (const auto& [x, y] : {std::pair{mid, 0}, {0, mid}, {last, mid}, {mid, last}}) {
        EXPECT_FALSE(icon.Clear(x, y)) << x << "," << y;
        EXPECT_EQ(icon.At(x, y), 0) << x << "," << y;
      }
      // Positions as shares of the size, as in the 32-pixel design.
      auto at = [&](int x, int y) { return icon.At(x * size / 32, y * size / 32); };
      EXPECT_EQ(at(9, 12), 15);               // upper left: the white third
      EXPECT_EQ(at(22, 10), c.paletteIndex);  // upper right
      EXPECT_EQ(at(16, 24), c.paletteIndex);  // bottom
      EXPECT_EQ(icon.At(mid, size / 5), 0);   // the radius toward 12 o'clock
      // The radius toward 8 o'clock runs down-left from the centre.
      EXPECT_EQ(at(8, 20), 0);
    }
    // The 32-pixel image is the one the icon has always carried, byte for byte.
    const Image pie = DrawPie(c.colour);
    const auto found = std::find(kIconSizes.begin(), kIconSizes.end(), 32);
    ASSERT_NE(found, kIconSizes.end());
    EXPECT_EQ(ImageBytes(file, static_cast<std::size_t>(found - kIconSizes.begin())),
              ImageBytes(EncodeIco({{&pie, 4}}), 0));
  }
}

// Each tray size is drawn at its size: the same pie, with an outline and
// radii at least a pixel wide, not a scaled copy of the 32-pixel one.
TEST(LevelIcon, IsDrawnAtEveryTraySize) {
  const Rgba yellow{255, 255, 0, 255}, black{0, 0, 0, 255}, white{255, 255, 255, 255};
  for (const int size : {16, 22, 24, 32, 48, 64}) {
    SCOPED_TRACE(size);
    const Image pie = DrawPie(yellow, size);
    ASSERT_EQ(pie.width, size);
    ASSERT_EQ(pie.height, size);
    // Positions as shares of the size, as in the 32-pixel design.
    auto at = [&](double x, double y) {
      return pie.at(static_cast<int>(x * size / 32), static_cast<int>(y * size / 32));
    };
    EXPECT_EQ(pie.at(0, 0).a, 0);
    EXPECT_EQ(pie.at(size - 1, size - 1).a, 0);
    EXPECT_EQ(pie.at(size / 2, 0), black);         // the outline
    EXPECT_EQ(pie.at(size / 2, size - 1), black);  // the outline
    EXPECT_EQ(at(9, 12), white);
    EXPECT_EQ(at(22, 10), yellow);
    EXPECT_EQ(at(16, 24), yellow);
    EXPECT_EQ(pie.at(size / 2, size / 5), black);  // the radius toward 12 o'clock
  }
  // The 32-pixel pie is the one the Windows icons carry, unchanged.
  EXPECT_EQ(DrawPie(yellow, 32).pixels, DrawPie(yellow).pixels);
}

// Every icon size in 16 colours, then every one in 256 for the displays
// that have them.
TEST(MainIcon, HoldsTheChipAtEveryIconSizeInBothDepths) {
  const auto icons = DecodeIco(EncodeMainIcon());
  ASSERT_EQ(icons.size(), 2 * kIconSizes.size());
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const int size = kIconSizes[i % kIconSizes.size()];
    const bool sixteen = i < kIconSizes.size();
    SCOPED_TRACE(::testing::Message() << size << (sixteen ? " in 16" : " in 256"));
    const DecodedIcon& icon = icons[i];
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    EXPECT_EQ(icon.bits, sixteen ? 4 : 8);
    EXPECT_EQ(icon.colourCount, sixteen ? 16 : 0);
    EXPECT_EQ(icon.palette.size(), sixteen ? 16u : 256u);
    EXPECT_TRUE(icon.Clear(0, 0));
    EXPECT_TRUE(icon.Clear(size - 1, 0));
    EXPECT_FALSE(icon.Clear(size / 2, size / 2));  // the chip body
    const Rgba body = icon.palette[icon.At(size / 2, size / 2)];
    EXPECT_EQ(body.r, body.g);  // grey
  }
}

// The launcher icon at every size of the icon theme is the same drawing
// scaled: a chip on a transparent ground covering about the same share of
// the square, not a 48-pixel drawing in a corner or cut off.
TEST(LauncherIcon, ScalesTheChipToEverySize) {
  auto opaqueShare = [](const Image& image) {
    int opaque = 0;
    for (const Rgba& p : image.pixels) opaque += p.a >= 128;
    return static_cast<double>(opaque) / static_cast<double>(image.pixels.size());
  };
  const double reference = opaqueShare(DrawChip(48));
  for (const int size : {16, 22, 24, 32, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const Image chip = DrawChip(size);
    ASSERT_EQ(chip.width, size);
    ASSERT_EQ(chip.height, size);
    EXPECT_EQ(chip.at(0, 0).a, 0);
    EXPECT_EQ(chip.at(size - 1, 0).a, 0);
    const Rgba body = chip.at(size / 2, size / 2);
    EXPECT_EQ(body.a, 255);
    EXPECT_EQ(body.r, body.g);  // grey
    EXPECT_NEAR(opaqueShare(chip), reference, 0.06);
    // The far right pin tip reaches near the right edge at every size.
    bool rightmost = false;
    for (int y = 0; y < size; ++y) rightmost = rightmost || chip.at(size * 43 / 48, y).a >= 128;
    EXPECT_TRUE(rightmost);
  }
}

TEST(Png, RoundTripsThePixelsWithValidChecksums) {
  const Image pie = DrawPie({255, 0, 0, 255});
  const Bytes png = EncodePng(pie);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
            (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::size_t at = 8;
  Bytes idat;
  std::vector<std::string> types;
  while (at < png.size()) {
    const std::uint32_t length = BigU32(png, at);
    const std::string type(png.begin() + static_cast<long>(at + 4),
                           png.begin() + static_cast<long>(at + 8));
    types.push_back(type);
    EXPECT_EQ(Crc32(png.data() + at + 4, length + 4), BigU32(png, at + 8 + length)) << type;
    if (type == "IHDR") {
      EXPECT_EQ(BigU32(png, at + 8), 32u);
      EXPECT_EQ(BigU32(png, at + 12), 32u);
    }
    if (type == "IDAT")
      idat.insert(idat.end(), png.begin() + static_cast<long>(at + 8),
                  png.begin() + static_cast<long>(at + 8 + length));
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Stored deflate blocks: undo them and compare with the picture.
  Bytes raw;
  std::size_t p = 2;
  bool last = false;
  while (!last) {
    last = idat[p] & 1;
    const std::uint32_t len = U16(idat, p + 1);
    EXPECT_EQ(len ^ 0xFFFF, U16(idat, p + 3));
    raw.insert(raw.end(), idat.begin() + static_cast<long>(p + 5),
               idat.begin() + static_cast<long>(p + 5 + len));
    p += 5 + len;
  }
  ASSERT_EQ(raw.size(), 32u * (1 + 32 * 4));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::size_t q = y * (1 + 32 * 4) + 1 + x * 4;
      ASSERT_EQ((Rgba{raw[q], raw[q + 1], raw[q + 2], raw[q + 3]}), pie.at(x, y)) << x << "," << y;
    }
  }
}

// For dense screens: twice the size, the same picture, drawn afresh (its
// edges have detail no 1x picture scaled up would have).
TEST(AboutPictures, AreDrawnAtTwiceTheSize) {
  struct Case {
    Image one, two;
  };
  const Case cases[] = {{DrawModules(), DrawModules(2)}, {DrawLogo(), DrawLogo(2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.one.width);
    ASSERT_EQ(c.two.width, c.one.width * 2);
    ASSERT_EQ(c.two.height, c.one.height * 2);
    int close = 0, uneven = 0;
    for (int y = 0; y < c.one.height; ++y) {
      for (int x = 0; x < c.one.width; ++x) {
        const Rgba a = c.one.at(x, y), b = c.two.at(2 * x, 2 * y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) ++close;
        const Rgba q[] = {c.two.at(2 * x + 1, 2 * y), c.two.at(2 * x, 2 * y + 1),
                          c.two.at(2 * x + 1, 2 * y + 1)};
        for (const Rgba& o : q) {
          if (o != b) {
            ++uneven;
            break;
          }
        }
      }
    }
    EXPECT_GT(close, c.one.width * c.one.height * 9 / 10);
    EXPECT_GT(uneven, 100);
  }
}

TEST(AboutPictures, AreUncompressed24BitBitmapsOfTheirSizes) {
  struct Case {
    Image image;
    int width, height;
  };
  const Case cases[] = {{DrawModules(), 120, 260}, {DrawLogo(), 144, 73}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const Bytes bmp = EncodeBmp24(c.image);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    EXPECT_EQ(static_cast<int>(U32(bmp, 18)), c.width);
    EXPECT_EQ(static_cast<int>(U32(bmp, 22)), c.height);
    EXPECT_EQ(U16(bmp, 28), 24u);
    EXPECT_EQ(U32(bmp, 30), 0u);  // no compression
    const std::size_t row = ((c.width * 24 + 31) / 32) * 4;
    EXPECT_EQ(bmp.size(), 54 + row * c.height);
    // Bottom-up: the file's first row is the picture's last.
    const Rgba last = c.image.at(0, c.height - 1);
    EXPECT_EQ((Rgba{bmp[56], bmp[55], bmp[54], 255}), (Rgba{last.r, last.g, last.b, 255}));
  }
  // The modules stand on black; the board is green somewhere.
  const Image modules = DrawModules();
  EXPECT_EQ(modules.at(0, 0), (Rgba{0, 0, 0, 255}));
  bool green = false;
  for (const auto& p : modules.pixels) green = green || (p.g > 90 && p.r < 60);
  EXPECT_TRUE(green);
}

}  // namespace
}  // namespace art
