#include <gtest/gtest.h>

#include "settings.h"

namespace pirkamero {
namespace {

TEST(Settings, SliderPositionsMapToIntervalCaptionAndAlpha) {
  struct IntervalCase {
    int position;
    std::uint32_t ms;
    const char* caption;
  };
  const IntervalCase intervals[] = {
      {1, 200, "Frissítés: 200 ms"},
      {5, 1000, "Frissítés: 1000 ms"},
      {15, 3000, "Frissítés: 3000 ms"},
  };
  for (const auto& c : intervals) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(IntervalForPosition(c.position), c.ms);
    EXPECT_EQ(IntervalCaption(IntervalForPosition(c.position)), c.caption);
  }
  EXPECT_EQ(IntervalForPosition(kIntervalStartPosition), kStartIntervalMs);

  const std::uint8_t alphas[] = {5, 30, 55, 80, 105, 130, 155, 180, 205, 230, 255};
  for (int position = kAlphaMinPosition; position <= kAlphaMaxPosition; ++position) {
    EXPECT_EQ(AlphaForPosition(position), alphas[position]) << position;
  }
}

TEST(LoggingSwitch, BoxMenuAndLogEnabledAlwaysAgree) {
  using View = LoggingSwitch::View;
  LoggingSwitch logging;
  EXPECT_FALSE(logging.LogEnabled());
  EXPECT_EQ(logging.Current(), (View{false, false}));

  struct Step {
    const char* action;
    View expected;
  };
  const Step steps[] = {
      {"menu", {true, true}},   {"menu", {false, false}},
      {"box on", {true, true}}, {"box on", {true, true}},  // no change: still on
      {"menu", {false, false}}, {"box off", {false, false}},
      {"box on", {true, true}}, {"box off", {false, false}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.action);
    const std::string action = s.action;
    const View view = action == "menu"     ? logging.Naplzs1Click()
                      : action == "box on" ? logging.CheckBox1Click(true)
                                           : logging.CheckBox1Click(false);
    EXPECT_EQ(view, s.expected);
    EXPECT_EQ(logging.LogEnabled(), s.expected.boxChecked);
  }
}

}  // namespace
}  // namespace pirkamero
