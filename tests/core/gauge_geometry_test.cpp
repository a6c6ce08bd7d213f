/*
 * Checks the figures behind the drawing of the gauge and the placing of the window. GaugeModel
 * keeps a progress and two colours, and its setters return whether a repaint is needed, so the
 * order of calls on one gauge matters. The placement functions keep no state: they take rectangles
 * as left, top, right and bottom, and return one of the same size, moved or left alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gauge_model.h"
#include "window_geometry.h"

namespace pirkamero {
namespace {

TEST(GaugeModel, ClampsAndRepaintsOnlyOnAVisibleChange) {
  GaugeModel gauge;
  EXPECT_EQ(gauge.Progress(), 0);
  EXPECT_EQ(gauge.ForeColor(), kBlack);
  EXPECT_EQ(gauge.BackColor(), kWhite);

  struct Step {
    int set;
    int stored;
    bool repaint;
  };
  // The steps run on one gauge, and each builds on the value stored before it. The comparison is
  // made after clamping: 150 is stored as 100 and repaints, so the 120 that follows is 100 again
  // and does not.
  const Step steps[] = {{0, 0, false},     {45, 45, true}, {45, 45, false}, {150, 100, true},
                        {120, 100, false}, {-5, 0, true},  {-1, 0, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.set);
    EXPECT_EQ(gauge.SetProgress(s.set), s.repaint);
    EXPECT_EQ(gauge.Progress(), s.stored);
  }
  EXPECT_TRUE(gauge.SetForeColor(kLime));
  EXPECT_FALSE(gauge.SetForeColor(kLime));
  EXPECT_TRUE(gauge.SetBackColor(kRed));
  EXPECT_FALSE(gauge.SetBackColor(kRed));
}

TEST(GaugeModel, BarLengthTextAndInverseColours) {
  GaugeModel gauge;
  struct Case {
    int progress;
    int bar;  // of an inner width of 271
    const char* text;
  };
  // The bar is the width times the progress over 100, rounded down: 271 at 45 per cent is 121.95
  // and gives 121. Only a full 100 reaches the whole width, since 99 gives 268.
  const Case cases[] = {{0, 0, "0%"}, {45, 121, "45%"}, {99, 268, "99%"}, {100, 271, "100%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    gauge.SetProgress(c.progress);
    EXPECT_EQ(gauge.BarLength(271), c.bar);
    EXPECT_EQ(gauge.Text(), c.text);
  }
  // The progress is still 100 from the last row, so a zero width gives no bar even on a full
  // gauge.
  EXPECT_EQ(gauge.BarLength(0), 0);

  // Each colour channel is taken from 255, so yellow, with red and green full, turns into pure
  // blue.
  const std::pair<Rgb, Rgb> inverses[] = {{kWhite, kBlack},
                                          {kBlack, kWhite},
                                          {kLime, Rgb{255, 0, 255}},
                                          {kYellow, Rgb{0, 0, 255}},
                                          {kRed, Rgb{0, 255, 255}}};
  for (const auto& [beneath, text] : inverses) EXPECT_EQ(Inverse(beneath), text);
}

TEST(WindowGeometry, CentresInTheWorkArea) {
  const Rect work{0, 0, 1024, 738};  // a screen less a 30-pixel taskbar
  // Half of the spare width is 364.5 and half of the spare height 241.5, both rounded down. The
  // parentheses around the expected Rect keep the commas in its braces from splitting the macro's
  // arguments.
  EXPECT_EQ(CentredIn(work, 295, 255), (Rect{364, 241, 659, 496}));
  const Rect offset{100, 50, 1101, 650};  // odd width: floor
  EXPECT_EQ(CentredIn(offset, 300, 200), (Rect{450, 250, 750, 450}));
  // A window larger than the area hangs over on both sides. Half of -101 is -50.5 and must go down
  // to -51, where plain integer division would give -50.
  EXPECT_EQ(CentredIn(Rect{0, 0, 200, 100}, 301, 101), (Rect{-51, -1, 250, 100}));
}

TEST(WindowGeometry, SnapsEdgesCloserThanTenPixels) {
  const Rect work{0, 0, 1024, 738};
  struct Case {
    const char* name;
    Rect dropped;
    Rect placed;
  };
  // Distance counts on either side of an edge, and 10 is already too far. Snapping moves the
  // window without stretching it: a right edge at 1019 is 5 short of 1024, so the left edge moves
  // by 5 too, from 719 to 724.
  const Case cases[] = {
      {"left at 9 snaps", {9, 100, 309, 300}, {0, 100, 300, 300}},
      {"left at 10 stays", {10, 100, 310, 300}, {10, 100, 310, 300}},
      {"left beyond by 9 snaps", {-9, 100, 291, 300}, {0, 100, 300, 300}},
      {"right at 5 snaps", {719, 100, 1019, 300}, {724, 100, 1024, 300}},
      {"top and bottom", {400, 3, 700, 203}, {400, 0, 700, 200}},
      {"bottom at 9 snaps", {400, 529, 700, 729}, {400, 538, 700, 738}},
      {"middle stays", {400, 300, 700, 500}, {400, 300, 700, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SnapToWorkArea(c.dropped, work), c.placed);
  }
}

// A window shown again after the screens changed under it.
TEST(WindowGeometry, AKeptPlaceOffEveryWorkAreaMovesOntoTheNearest) {
  const Rect left{0, 0, 1920, 1050};      // the laptop's screen less a taskbar
  const Rect right{1920, 0, 3840, 1080};  // a monitor to its right
  const Rect small{0, 0, 1024, 738};      // the laptop alone at a lower resolution
  struct Case {
    const char* name;
    std::vector<Rect> areas;
    Rect kept;
    Rect shown;
  };
  // The centre of the window decides. With it inside some area the place is kept, even if a side
  // hangs out, as at -100. At 877 to 1172 the centre is 1024.5, just past the edge at 1024, so the
  // window is centred in the nearest area instead of being pushed back by a pixel. With no areas
  // there is nothing to measure against, and the place stays.
  const Case cases[] = {
      {"on the right monitor, both there",
       {left, right},
       {2500, 400, 2795, 655},
       {2500, 400, 2795, 655}},
      {"the right monitor removed", {left}, {2500, 400, 2795, 655}, {812, 397, 1107, 652}},
      {"the resolution lowered", {small}, {1500, 900, 1795, 1155}, {364, 241, 659, 496}},
      {"partly off an edge, centre inside, stays",
       {small},
       {-100, 500, 195, 755},
       {-100, 500, 195, 755}},
      {"centre just past the right edge", {small}, {877, 100, 1172, 355}, {364, 241, 659, 496}},
      {"nearest of two",
       {left, {0, 1050, 1920, 2130}},
       {100, 2200, 395, 2455},
       {812, 1462, 1107, 1717}},
      {"no work area known", {}, {5000, 5000, 5295, 5255}, {5000, 5000, 5295, 5255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnAWorkArea(c.kept, c.areas), c.shown);
  }
}

}  // namespace
}  // namespace pirkamero
