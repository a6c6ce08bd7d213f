// The gauge's picture, read back pixel by pixel: border, bar, and a text
// whose every pixel is the inverse of what lies beneath it.
#include <gtest/gtest.h>

#include <map>

#include "gauge.h"
#include "handles.h"
#include "window_font.h"

namespace pirkamero::win {
namespace {

// Draws the gauge into an off-screen bitmap and checks the pixels in memory, so no window is
// needed. One test counts the colours on each side of the bar's end, to show that the text inverts
// whatever it covers; the other follows a single row to find exactly where the bar stops. Both
// depend on the bitmap's rows running from the top and on GDI having finished drawing before the
// memory is read.
constexpr int kWidth = 273;  // Gauge1's size
constexpr int kHeight = 25;

struct Picture {
  std::map<COLORREF, int> inBar;   // colour counts left of the bar's end
  std::map<COLORREF, int> inBack;  // and right of it
  COLORREF corner = 0;
};

Picture Paint(const GaugeModel& model) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  // A negative height puts the top row first in memory, so y * kWidth + x finds a pixel directly;
  // at 32 bits a row needs no padding.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  // Declared after the context and the bitmap, so it is destroyed before them: a bitmap should not
  // be deleted while selected.
  Selected select(dc.Get(), dib.Get());
  const UniqueFont font = MakeWindowFont(11, false, true);
  DrawGauge(dc.Get(), kWidth, kHeight, model, font.Get());
  // GDI may hold drawing calls back in a batch; the pixels can be read directly only after this.
  GdiFlush();

  Picture picture;
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  auto at = [&](int x, int y) {
    const std::uint32_t p = pixels[y * kWidth + x];
    // The bitmap holds 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so red 0xFF0000 becomes 0x0000FF.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  picture.corner = at(0, 0);
  const int barEnd = 1 + model.BarLength(kWidth - 2);
  for (int y = 1; y < kHeight - 1; ++y) {
    // Border pixels are left out, as their black would add a colour to the counts.
    for (int x = 1; x < kWidth - 1; ++x) ++(x < barEnd ? picture.inBar : picture.inBack)[at(x, y)];
  }
  return picture;
}

GaugeModel Model(int progress, Rgb fore) {
  GaugeModel model;
  model.SetProgress(progress);
  model.SetForeColor(fore);
  return model;
}

TEST(GaugePaintTest, TextIsTheInverseOfWhatLiesBeneath) {
  struct Case {
    const char* name;
    int progress;
    Rgb fore;
  };
  const Case cases[] = {
      {"full lime: magenta text", 100, kLime},  {"full yellow: blue text", 100, kYellow},
      {"full red: cyan text", 100, kRed},       {"full black: white text", 100, kBlack},
      {"empty: black text on white", 0, kLime}, {"half: the text changes at the bar", 50, kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GaugeModel model = Model(c.progress, c.fore);
    const Picture picture = Paint(model);
    EXPECT_EQ(picture.corner, RGB(0, 0, 0)) << "one-pixel black border";
    const COLORREF bar = ToColorRef(c.fore);
    const COLORREF back = RGB(255, 255, 255);
    // At 0% there are no bar pixels and at 100% no background ones, so that side is skipped. At
    // 50% both are checked, which needs the text to cross the bar's end.
    if (c.progress > 0) {
      // Only the bar and the inverse glyph pixels, and some of each.
      EXPECT_EQ(picture.inBar.size(), 2u);
      EXPECT_GT(picture.inBar.count(bar), 0u);
      // Exactly two colours also means no smoothed glyph edges, whose blends would be counted as
      // more.
      EXPECT_GT(picture.inBar.count(ToColorRef(Inverse(c.fore))), 0u);
    }
    if (c.progress < 100) {
      EXPECT_EQ(picture.inBack.size(), 2u);
      EXPECT_GT(picture.inBack.count(back), 0u);
      EXPECT_GT(picture.inBack.count(RGB(0, 0, 0)), 0u);
    }
  }
}

TEST(GaugePaintTest, BarEndsAtItsPercentageOfTheInnerWidth) {
  // 0 and 100 would not fit the checks below: the pixel before or at the bar's end would then be
  // the black border.
  for (const int progress : {1, 25, 99}) {
    SCOPED_TRACE(progress);
    const GaugeModel model = Model(progress, kRed);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    Selected select(dc.Get(), dib.Get());
    const UniqueFont font = MakeWindowFont(11, false, true);
    DrawGauge(dc.Get(), kWidth, kHeight, model, font.Get());
    GdiFlush();
    // Row 1 holds no text: red up to the bar's end, white after it.
    const auto* row = static_cast<const std::uint32_t*>(bits) + kWidth;
    // Worked out here without BarLength, rounding down: 25% of 271 is 67, so red fills columns 1
    // to 67 and column 68 is the first white one.
    const int end = 1 + (kWidth - 2) * progress / 100;
    EXPECT_EQ(row[1] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(row[end - 1] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(row[end] & 0xFFFFFF, 0xFFFFFFu);
    // The last column is the border, black even at 99%, where white is left only in columns 269 to
    // 271.
    EXPECT_EQ(row[kWidth - 1] & 0xFFFFFF, 0u);
  }
}

}  // namespace
}  // namespace pirkamero::win
