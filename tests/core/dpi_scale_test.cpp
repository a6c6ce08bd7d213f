#include <gtest/gtest.h>

#include "dpi_scale.h"

namespace pirkamero {
namespace {

TEST(ScaleToDpiTest, RoundsHalvesAwayFromZeroAtEveryScale) {
  struct Case {
    int value, dpi, expected;
  };
  const Case cases[] = {
      {289, 96, 289},
      {289, 120, 361},  // 361.25
      {289, 144, 434},  // 433.5: a half goes up
      {289, 192, 578},
      {13, 120, 16},  // 16.25
      {11, 144, 17},  // 16.5
      {11, 120, 14},  // 13.75
      {0, 192, 0},
      {1, 120, 1},
      {1, 144, 2},
      {-11, 144, -17},  // a font's negative height, as its positive one
      {-3, 120, -4},    // -3.75
      {20, 0, 20},
      {20, -5, 20},             // no density known: the layout's
      {1 << 20, 288, 3 << 20},  // no overflow on the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.dpi));
    EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.expected);
  }
}

TEST(ScaleToDpiTest, BoxesThatMeetStillMeet) {
  // TrackBar1 (0 144 289 33) and Label3 (8 176 54 13) overlap by a pixel at
  // 96; Gauge2 and Label6 share the edge at 104.
  const Rect trackBar1{0, 144, 289, 177}, label3{8, 176, 62, 189};
  const Rect label6{8, 88, 137, 101}, gauge2{8, 104, 137, 121};
  for (const int dpi : {96, 120, 144, 168, 192}) {
    SCOPED_TRACE(dpi);
    const Rect t = ScaleToDpi(trackBar1, dpi), l = ScaleToDpi(label3, dpi);
    EXPECT_EQ(t.bottom - l.top, ScaleToDpi(177, dpi) - ScaleToDpi(176, dpi));
    EXPECT_GE(t.bottom, l.top);
    EXPECT_EQ(ScaleToDpi(label6, dpi).left, ScaleToDpi(gauge2, dpi).left);
    EXPECT_EQ(ScaleToDpi(gauge2, dpi).right, ScaleToDpi(label6, dpi).right);
  }
  EXPECT_EQ(ScaleToDpi(trackBar1, 96), trackBar1);
  EXPECT_EQ(ScaleToDpi(trackBar1, 144), (Rect{0, 216, 434, 266}));
}

TEST(FittingPixelsTest, LargestHeightAtWhichTheTextFits) {
  // Eleven pixels of width per pixel of height.
  const auto width = [](int pixels) { return pixels * 11; };
  struct Case {
    int pixels, room, expected;
  };
  const Case cases[] = {
      {11, 121, 11},               // fits as it is
      {11, 120, 10},               // a pixel too wide: one size smaller
      {17, 100, 9},  {11, 10, 8},  // nothing fits: the smallest, cut
      {8, 10, 8},    {6, 10, 6},   // at or below the smallest: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixels) + " in " + std::to_string(c.room));
    EXPECT_EQ(FittingPixels(c.pixels, c.room, width), c.expected);
  }
}

}  // namespace
}  // namespace pirkamero
