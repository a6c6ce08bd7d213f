// The level icons loaded from the real resources at each density: each has
// the size the system shows it at there, and is that size's own image in
// the resource, not another one stretched.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dpi.h"
#include "handles.h"
#include "level_icons.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

// An icon's pixels as 0x00RRGGBB, top row first; the mask's are white
// where the icon is transparent.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> colour, mask;
  std::uint32_t Colour(int x, int y) const { return colour[y * width + x]; }
  bool Clear(int x, int y) const { return (mask[y * width + x] & 0xFFFFFF) != 0; }
};

std::vector<std::uint32_t> Bits(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(width * height));
  WindowDc screen(nullptr);
  EXPECT_EQ(GetDIBits(screen.Get(), bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS), height);
  for (auto& p : bits) p &= 0xFFFFFF;
  return bits;
}

Pixels Read(HICON icon) {
  Pixels pixels;
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) {
    ADD_FAILURE() << "not an icon";
    return pixels;
  }
  const UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bm{};
  if (!colour || !GetObjectW(colour.Get(), sizeof bm, &bm)) {
    ADD_FAILURE() << "no colour bitmap";
    return pixels;
  }
  pixels.width = bm.bmWidth;
  pixels.height = bm.bmHeight;
  pixels.colour = Bits(colour.Get(), bm.bmWidth, bm.bmHeight);
  pixels.mask = Bits(mask.Get(), bm.bmWidth, bm.bmHeight);
  return pixels;
}

// The resource's own image of `size` pixels for `name`, decoded from its
// 16 colours and mask; empty when the resource has none of that size.
Pixels ResourceImage(const wchar_t* name, int size) {
  Pixels pixels;
  const HMODULE self = GetModuleHandleW(nullptr);
  const HRSRC group = FindResourceW(self, name, RT_GROUP_ICON);
  if (!group) return pixels;
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(self, group)));
  const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
  const HRSRC image = FindResourceW(self, MAKEINTRESOURCEW(id), RT_ICON);
  if (!image) return pixels;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(self, image)));
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
  if (header->biWidth != size || header->biHeight != 2 * size || header->biBitCount != 4) {
    return pixels;
  }
  const auto* palette = reinterpret_cast<const RGBQUAD*>(data + header->biSize);
  const BYTE* xorBits = reinterpret_cast<const BYTE*>(palette + 16);
  const int xorRow = (size * 4 + 31) / 32 * 4, andRow = (size + 31) / 32 * 4;
  const BYTE* andBits = xorBits + xorRow * size;
  pixels.width = pixels.height = size;
  for (int y = 0; y < size; ++y) {
    const BYTE* row = xorBits + (size - 1 - y) * xorRow;
    const BYTE* maskRow = andBits + (size - 1 - y) * andRow;
    for (int x = 0; x < size; ++x) {
      const int index = x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
      const RGBQUAD c = palette[index];
      pixels.colour.push_back(
          static_cast<std::uint32_t>(c.rgbRed << 16 | c.rgbGreen << 8 | c.rgbBlue));
      pixels.mask.push_back((maskRow[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0);
    }
  }
  return pixels;
}

struct LevelCase {
  Level level;
  std::uint32_t colour;
};
const LevelCase kLevels[] = {
    {Level::Green, 0x00FF00}, {Level::Yellow, 0xFFFF00}, {Level::Red, 0xFF0000}};

// What the pie must look like at `size` wherever it came from.
void ExpectPie(const Pixels& pie, int size, std::uint32_t levelColour) {
  ASSERT_EQ(pie.width, size);
  ASSERT_EQ(pie.height, size);
  const int last = size - 1;
  for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
    EXPECT_TRUE(pie.Clear(x, y)) << x << "," << y;
  }
  EXPECT_FALSE(pie.Clear(size / 2, 0));
  EXPECT_EQ(pie.Colour(size / 2, 0), 0u);  // the outline
  // At their shares of the 32-pixel design.
  EXPECT_EQ(pie.Colour(22 * size / 32, 10 * size / 32), levelColour);
  EXPECT_EQ(pie.Colour(9 * size / 32, 12 * size / 32), 0xFFFFFFu);  // the white third
}

TEST(LevelIconsTest, EachIconIsItsSizesOwnImageAtEveryDensity) {
  for (const UINT dpi : {96u, 120u, 144u, 192u}) {
    LevelIcons icons(GetModuleHandleW(nullptr));
    ASSERT_TRUE(icons.Load(dpi)) << dpi;
    EXPECT_EQ(icons.Dpi(), dpi);
    for (const LevelCase& c : kLevels) {
      const std::wstring name = Widen(LevelIconName(c.level));
      struct Shown {
        const char* which;
        HICON icon;
        int size;
      };
      const Shown shown[] = {{"small", icons.Small(c.level), MetricForDpi(SM_CXSMICON, dpi)},
                             {"large", icons.Large(c.level), MetricForDpi(SM_CXICON, dpi)}};
      for (const Shown& s : shown) {
        SCOPED_TRACE(::testing::Message() << dpi << " dpi, " << s.which << " " << s.size << " px, "
                                          << LevelIconName(c.level));
        ASSERT_NE(s.icon, nullptr);
        const Pixels loaded = Read(s.icon);
        ExpectPie(loaded, s.size, c.colour);
        // Pixel for pixel the resource's image of this size: drawn at it.
        const Pixels own = ResourceImage(name.c_str(), s.size);
        ASSERT_EQ(own.width, s.size) << "no image of this size in the resource";
        ExpectPie(own, s.size, c.colour);
        EXPECT_EQ(loaded.colour, own.colour);
        EXPECT_EQ(loaded.mask, own.mask);
      }
    }
  }
}

TEST(LevelIconsTest, LoadsAgainOnlyAtAnotherDensity) {
  LevelIcons icons(GetModuleHandleW(nullptr));
  EXPECT_EQ(icons.Dpi(), 0u);
  EXPECT_EQ(icons.Small(Level::Red), nullptr);
  ASSERT_TRUE(icons.Load(96));
  const HICON small = icons.Small(Level::Red), large = icons.Large(Level::Red);
  ASSERT_TRUE(icons.Load(96));
  EXPECT_EQ(icons.Small(Level::Red), small);
  EXPECT_EQ(icons.Large(Level::Red), large);

  ASSERT_TRUE(icons.Load(144));
  EXPECT_EQ(icons.Dpi(), 144u);
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(LevelIconName(c.level));
    ExpectPie(Read(icons.Small(c.level)), MetricForDpi(SM_CXSMICON, 144), c.colour);
    ExpectPie(Read(icons.Large(c.level)), MetricForDpi(SM_CXICON, 144), c.colour);
  }
  // The ones replaced stay valid until the next load: the window and the
  // tray may still show them.
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(small, &info));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

// A module without the icons gives none and says so; its density is not
// taken as loaded, so a later Load at it tries again rather than keeping
// nothing for good.
TEST(LevelIconsTest, AFailedLoadIsReportedAndTriedAgain) {
  LevelIcons none(GetModuleHandleW(L"kernel32.dll"));  // holds no level icons
  EXPECT_FALSE(none.Load(96));
  EXPECT_EQ(none.Dpi(), 0u);
  EXPECT_FALSE(none.Load(96));
  for (const LevelCase& c : kLevels) {
    EXPECT_EQ(none.Small(c.level), nullptr);
    EXPECT_EQ(none.Large(c.level), nullptr);
  }
}

}  // namespace
}  // namespace pirkamero::win
