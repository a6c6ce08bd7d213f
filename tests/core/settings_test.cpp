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

// A refused timer start is asked for again at the same position; a granted
// one is left alone when the interval stays.
TEST(RefreshTimer, RetriesARefusedStartAtTheSamePosition) {
  struct Step {
    std::uint32_t ms;
    bool granted;      // the system's answer, if asked
    bool expectAsked;  // whether the system timer is (re)started
    bool expectRunning;
  };
  const Step steps[] = {
      {1000, true, true, true},   // the start interval
      {1000, true, false, true},  // slider released at the same position
      {200, false, true, false},  // refused
      {200, true, true, true},    // same position again: retried, granted
      {200, true, false, true},   // and left alone from then on
      {400, false, true, false},  // refused again
      {1000, true, true, true},   // another position
  };
  RefreshTimer timer;
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(index++);
    bool asked = false;
    const bool ok = timer.SetInterval(step.ms, [&](std::uint32_t ms) {
      asked = true;
      EXPECT_EQ(ms, step.ms);
      return step.granted;
    });
    EXPECT_EQ(asked, step.expectAsked);
    EXPECT_EQ(ok, step.expectRunning);
    EXPECT_EQ(timer.Running(), step.expectRunning);
    EXPECT_EQ(timer.IntervalMs(), step.ms);
  }
}

TEST(LoggingSwitch, BoxMenuAndLogEnabledAlwaysAgree) {
  using Checks = LoggingSwitch::Checks;
  LoggingSwitch logging;
  EXPECT_FALSE(logging.LogEnabled());
  EXPECT_EQ(logging.Current(), (Checks{false, false}));

  struct Step {
    const char* action;
    Checks expected;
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
    const Checks checks = action == "menu"     ? logging.OnLoggingItemClicked()
                          : action == "box on" ? logging.CheckBox1Click(true)
                                               : logging.CheckBox1Click(false);
    EXPECT_EQ(checks, s.expected);
    EXPECT_EQ(logging.LogEnabled(), s.expected.boxChecked);
  }
}

}  // namespace
}  // namespace pirkamero
