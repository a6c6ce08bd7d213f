/*
 * Checks what Monitor::Tick returns for made-up memory samples: texts, gauges, level, log line and
 * error. The monitor carries the total, the minimum and maximum and the last figures from one tick
 * to the next, so the steps of a table that shares one monitor depend on their order. The fixture
 * starts from a total of 2048 MB that has already been read; the plain tests build their own
 * monitor because they need another start or a total that changes.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "monitor.h"

namespace pirkamero {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
// This is 2^31 bytes, one more than a signed 32-bit integer holds, and the tests multiply it
// further, so the 64-bit type matters.
constexpr std::uint64_t kTotal = 2048 * kMiB;

// The cast drops fractions of a byte: 204.8 MB is 214748364.8 bytes and becomes 214748364, a hair
// under 10% of the total.
CounterSample Free(double mb) {
  return CounterSample::Of({kTotal, static_cast<std::uint64_t>(mb * kMiB)});
}

// Gives each test a fresh monitor and an empty log. ReadTotal gets 0 bytes available, but that
// must not count as a minimum: the first tick at 512 MB is expected to show 25 on all three
// gauges.
class TickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor.ResetMinMax();
    label2 = monitor.ReadTotal({kTotal, 0});
  }
  TickResult Run(double freeMB) { return monitor.Tick(Free(freeMB), std::nullopt); }
  TickResult RunLogged(double freeMB) {
    // The fixed time of day makes the whole log line predictable; it is written as 14:03:27.
    return monitor.Tick(Free(freeMB), LogTarget{log, style, {14, 3, 27}});
  }

  Monitor monitor;
  std::string label2;
  testing::FakeLogFile log;
  TimeStyle style;
};

TEST_F(TickTest, ShowsEveryFigureOfOneSample) {
  struct Case {
    double freeMB;
    const char* label1;
    const char* title;
    const char* caption;
    int gauge1;
    Level level;
    Rgb colour;
    bool warning;
  };
  // The 204.8 and 819.2 MB rows land just below 10% and 40% once cut to whole bytes, yet must show
  // 10 and 40, so the percentage may not simply be truncated. The kB figure is rounded too:
  // 838860.8 becomes 838861. The MB figure is padded to four characters, hence the space in "
  // 5.0".
  const Case cases[] = {
      {512, "Felhasználható fizikai memória: 524288 kB (512.0 MB)", "25% szabad memória",
       "512.0 MB (25%) szabad", 25, Level::Yellow, kYellow, false},
      {5, "Felhasználható fizikai memória: 5120 kB ( 5.0 MB)", "0% szabad memória",
       " 5.0 MB (0%) szabad", 0, Level::Red, kRed, true},
      {204.8, "Felhasználható fizikai memória: 209715 kB (204.8 MB)", "10% szabad memória",
       "204.8 MB (10%) szabad", 10, Level::Yellow, kYellow, false},
      {819.2, "Felhasználható fizikai memória: 838861 kB (819.2 MB)", "40% szabad memória",
       "819.2 MB (40%) szabad", 40, Level::Green, kLime, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeMB);
    const TickResult v = Run(c.freeMB);
    EXPECT_EQ(v.end, TickEnd::Shown);
    EXPECT_EQ(v.label1, c.label1);
    EXPECT_EQ(v.title, c.title);
    EXPECT_EQ(v.caption, c.caption);
    EXPECT_EQ(v.gauge1, c.gauge1);
    EXPECT_EQ(v.level, c.level);
    EXPECT_EQ(v.gauge1Colour, c.colour);
    EXPECT_EQ(v.label7Visible, c.warning);
    EXPECT_FALSE(v.error.has_value());
  }
  EXPECT_EQ(label2, "Összes fizikai memória: 2097152 kB (2048 MB)");
}

TEST_F(TickTest, LevelChangesInTheTickThatCrossesTheBoundary) {
  // Each pair sits on both sides of a boundary: 40 is the lowest green and 39 already yellow, 10
  // is the lowest yellow and 9 already red. The warning label goes with red alone.
  EXPECT_EQ(Run(819.2).level, Level::Green);    // 40
  EXPECT_EQ(Run(798.72).level, Level::Yellow);  // 39
  const TickResult red = Run(184.32);           // 9
  EXPECT_EQ(red.level, Level::Red);
  EXPECT_TRUE(red.label7Visible);
  const TickResult yellow = Run(204.8);  // 10
  EXPECT_EQ(yellow.level, Level::Yellow);
  EXPECT_FALSE(yellow.label7Visible);
}

TEST_F(TickTest, MinimumAndMaximumFollowTheClampedPercent) {
  struct Step {
    double freeMB;
    int gauge1, gauge2, gauge3;
  };
  // Gauge 1 is the current percent, gauge 2 the minimum and gauge 3 the maximum. 256 MB is 12.5%
  // and shows as 12, so a half is not rounded up here. The 3000 MB step raises the maximum to 100,
  // not to 146.
  const Step steps[] = {
      {512, 25, 25, 25},  // first tick after a reset: all three equal
      {1024, 50, 25, 50},   {256, 12, 12, 50},
      {3000, 100, 12, 100},  // above the total: the gauges stay at 100
      {0, 0, 0, 100},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.freeMB);
    const TickResult v = Run(s.freeMB);
    EXPECT_EQ(v.gauge1, s.gauge1);
    EXPECT_EQ(v.gauge2, s.gauge2);
    EXPECT_EQ(v.gauge3, s.gauge3);
  }
  EXPECT_EQ(monitor.FreePercentRaw(), 0);
}

TEST_F(TickTest, ResetChangesOnlyMinMaxAndTheNextTickEqualisesTheGauges) {
  Run(1024);
  Run(256);
  monitor.ResetMinMax();
  // The reset leaves the limits crossed, maximum 0 below minimum 100, so whatever percent comes
  // next becomes both.
  EXPECT_EQ(monitor.MaxPercent(), 0);
  EXPECT_EQ(monitor.MinPercent(), 100);
  EXPECT_EQ(monitor.FreePercent(), 12);  // not resampled
  // These are the two ends, 0% and 100%, where one limit already equals the new value and the
  // other has to move all the way. The reset inside the loop is needed: otherwise the minimum of 0
  // from the first pass would remain at 100%.
  for (const double mb : {0.0, 2048.0}) {
    SCOPED_TRACE(mb);
    monitor.ResetMinMax();
    const TickResult v = Run(mb);
    EXPECT_EQ(v.gauge2, v.gauge1);
    EXPECT_EQ(v.gauge3, v.gauge1);
  }
}

TEST_F(TickTest, LogsOneLineFromTheSameSampleAsTheTexts) {
  const TickResult v = RunLogged(512);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "14:03:27 Szabad memória: 524288 kB (512.0 MB) 25%");
  EXPECT_EQ(v.end, TickEnd::ShownAndLogged);
  EXPECT_EQ(v.caption, "512.0 MB (25%) szabad");
  EXPECT_FALSE(v.error.has_value());

  RunLogged(5);
  EXPECT_EQ(log.lines[1], "14:03:27 Szabad memória: 5120 kB ( 5.0 MB) 0%");
}

TEST_F(TickTest, AFailedAppendKeepsCaptionAndTipButNotTheRest) {
  // The fake log gives one answer per append, in this order. The number in the error text tells
  // the failures apart: 103 for the failed open, and the code given to WriteFailed for the failed
  // write.
  log.script = {AppendOutcome::OpenFailed(), AppendOutcome::WriteFailed(112), AppendOutcome::Ok()};
  struct Step {
    double freeMB;
    const char* error;    // nullptr: none
    const char* caption;  // what the tick read, shown or not
  };
  const Step steps[] = {{512, "I/O error 103", "512.0 MB (25%) szabad"},
                        {5, "I/O error 112", " 5.0 MB (0%) szabad"},
                        {1024, nullptr, "1024.0 MB (50%) szabad"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.freeMB);
    const TickResult v = RunLogged(s.freeMB);
    EXPECT_FALSE(v.label1.empty());
    EXPECT_FALSE(v.title.empty());
    if (s.error != nullptr) {
      ASSERT_TRUE(v.error.has_value());
      EXPECT_EQ(*v.error, s.error);
      EXPECT_EQ(v.end, TickEnd::LogFailed);
      EXPECT_TRUE(v.caption.empty());
      // Not shown, but still the tick's own for whoever needs its figures.
      EXPECT_EQ(monitor.Caption(), s.caption);
    } else {
      EXPECT_FALSE(v.error.has_value());
      EXPECT_EQ(v.end, TickEnd::ShownAndLogged);
      EXPECT_EQ(v.caption, s.caption);
    }
  }
  // All three ticks asked the log, so an earlier failure does not stop later attempts, but only
  // the granted append left a line.
  EXPECT_EQ(log.calls(), 3u);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(TickTest, UnreadableCountersAreReportedAndShowNothing) {
  // A good tick first, so that there are figures to keep when the next sample fails.
  Run(512);
  const TickResult v = monitor.Tick(CounterSample::Failed("no counters"), std::nullopt);
  EXPECT_EQ(v.end, TickEnd::CountersUnreadable);
  EXPECT_TRUE(v.caption.empty());
  ASSERT_TRUE(v.error.has_value());
  EXPECT_EQ(*v.error, "no counters");
  EXPECT_EQ(monitor.FreePercent(), 25);  // the last figures are kept
  EXPECT_EQ(Run(1024).gauge1, 50);       // and the next tick goes on
}

TEST(Tick, LearnsTheTotalLateWhenTheStartUpReadFailed) {
  Monitor monitor;
  monitor.ResetMinMax();
  // ReadTotal was not called, so this sample is the first to bring a total: the tick must hand out
  // the Label2 text and already use the new total for its percent.
  const TickResult first = monitor.Tick(CounterSample::Of({kTotal, 512 * kMiB}), std::nullopt);
  ASSERT_TRUE(first.label2.has_value());
  EXPECT_EQ(*first.label2, "Összes fizikai memória: 2097152 kB (2048 MB)");
  EXPECT_EQ(first.gauge1, 25);
  const TickResult second = monitor.Tick(CounterSample::Of({kTotal, 1024 * kMiB}), std::nullopt);
  EXPECT_FALSE(second.label2.has_value());  // known now, and unchanged
  EXPECT_EQ(second.gauge1, 50);
}

// Dynamic memory in a virtual machine, a balloon driver or a hot-added
// module change the total under a running program.
TEST(Tick, FollowsATotalThatChangesBetweenTicks) {
  struct Step {
    const char* name;
    std::uint64_t totalBytes;
    double freeMB;
    const char* label2;  // nullptr: Label2 is left as it is
    double totalKB;
    const char* title;
    const char* caption;
    int gauge1, gauge2, gauge3;
  };
  // Percentages follow the total of the same sample: 512 MB is 25% of 2048 MB but 12.5% of 4096
  // MB, shown as 12. Minimum and maximum survive a change of total, so the last row still has 12
  // and 75. The 100 extra bytes add 0.09765625 kB to TotalKB but leave the rounded text alone, so
  // Label2 is not sent again.
  const Step steps[] = {
      {"as at start", kTotal, 512, nullptr, 2097152, "25% szabad memória", "512.0 MB (25%) szabad",
       25, 25, 25},
      {"grown to 4 GB", 2 * kTotal, 512, "Összes fizikai memória: 4194304 kB (4096 MB)", 4194304,
       "12% szabad memória", "512.0 MB (12%) szabad", 12, 12, 25},
      {"4 GB again", 2 * kTotal, 2048, nullptr, 4194304, "50% szabad memória",
       "2048.0 MB (50%) szabad", 50, 12, 50},
      {"shrunk to 1 GB", kTotal / 2, 768, "Összes fizikai memória: 1048576 kB (1024 MB)", 1048576,
       "75% szabad memória", "768.0 MB (75%) szabad", 75, 12, 75},
      {"a few bytes more: the same text", kTotal / 2 + 100, 768, nullptr, 1048576.09765625,
       "75% szabad memória", "768.0 MB (75%) szabad", 75, 12, 75},
      {"back to the start", kTotal, 512, "Összes fizikai memória: 2097152 kB (2048 MB)", 2097152,
       "25% szabad memória", "512.0 MB (25%) szabad", 25, 12, 75},
  };
  Monitor monitor;
  monitor.ResetMinMax();
  monitor.ReadTotal({kTotal, 0});
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const TickResult v =
        monitor.Tick(CounterSample::Of({s.totalBytes, static_cast<std::uint64_t>(s.freeMB * kMiB)}),
                     std::nullopt);
    if (s.label2 == nullptr) {
      EXPECT_FALSE(v.label2.has_value());
    } else {
      ASSERT_TRUE(v.label2.has_value());
      EXPECT_EQ(*v.label2, s.label2);
    }
    EXPECT_EQ(monitor.TotalKB(), s.totalKB);
    EXPECT_EQ(v.title, s.title);
    EXPECT_EQ(v.caption, s.caption);
    EXPECT_EQ(v.gauge1, s.gauge1);
    EXPECT_EQ(v.gauge2, s.gauge2);
    EXPECT_EQ(v.gauge3, s.gauge3);
  }
}

// More available than the sample's own total is a torn or bogus reading:
// the free figure is taken as the whole total, in the texts and the log.
TEST(Tick, AvailableAboveItsOwnTotalCountsAsAllOfIt) {
  struct Case {
    const char* name;
    std::uint64_t totalBytes, availBytes;
    const char* label1;
    const char* caption;
    const char* logLine;
    std::int64_t percent;
  };
  // The limit is the sample's own total, not the 2048 MB read at the start: with 8192 MB in total
  // and 10240 MB available, 8192 MB is shown. With a total of 0 the free figure is cut to 0 as
  // well, and the percent is 0 rather than 100.
  const Case cases[] = {
      {"half as much again", kTotal, 3 * kTotal / 2,
       "Felhasználható fizikai memória: 2097152 kB (2048.0 MB)", "2048.0 MB (100%) szabad",
       "14:03:27 Szabad memória: 2097152 kB (2048.0 MB) 100%", 100},
      {"one byte more", kTotal, kTotal + 1,
       "Felhasználható fizikai memória: 2097152 kB (2048.0 MB)", "2048.0 MB (100%) szabad",
       "14:03:27 Szabad memória: 2097152 kB (2048.0 MB) 100%", 100},
      {"above a grown total", 4 * kTotal, 5 * kTotal,
       "Felhasználható fizikai memória: 8388608 kB (8192.0 MB)", "8192.0 MB (100%) szabad",
       "14:03:27 Szabad memória: 8388608 kB (8192.0 MB) 100%", 100},
      {"a total of 0", 0, 512 * kMiB, "Felhasználható fizikai memória: 0 kB ( 0.0 MB)",
       " 0.0 MB (0%) szabad", "14:03:27 Szabad memória: 0 kB ( 0.0 MB) 0%", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new monitor and log for each case keep the starting total the same and make the case's
    // line the first in the log.
    Monitor monitor;
    monitor.ResetMinMax();
    monitor.ReadTotal({kTotal, 0});
    testing::FakeLogFile log;
    const TimeStyle style;
    const TickResult v = monitor.Tick(CounterSample::Of({c.totalBytes, c.availBytes}),
                                      LogTarget{log, style, {14, 3, 27}});
    EXPECT_LE(monitor.FreeKB(), monitor.TotalKB());
    EXPECT_EQ(monitor.FreePercentRaw(), c.percent);
    EXPECT_EQ(v.gauge1, c.percent);
    EXPECT_EQ(v.title, std::to_string(c.percent) + "% szabad memória");
    EXPECT_EQ(v.label1, c.label1);
    EXPECT_EQ(v.caption, c.caption);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], c.logLine);
  }
}

TEST(Tick, AZeroTotalGivesZeroNotUndefinedBehaviour) {
  Monitor monitor;
  monitor.ResetMinMax();
  // The total of 0 is read beforehand, so the tick finds it unchanged and sends no Label2; the
  // percent must come out as 0 although there is nothing to divide by.
  monitor.ReadTotal({0, 0});
  const TickResult v = monitor.Tick(CounterSample::Of({0, 0}), std::nullopt);
  EXPECT_FALSE(v.label2.has_value());
  EXPECT_EQ(v.gauge1, 0);
  EXPECT_EQ(v.title, "0% szabad memória");
  EXPECT_EQ(v.caption, " 0.0 MB (0%) szabad");
}

}  // namespace
}  // namespace pirkamero
