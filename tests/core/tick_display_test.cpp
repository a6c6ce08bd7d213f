/*
 * Checks which display calls ApplyTick makes for a tick's result, and in what order. Each case
 * runs a Monitor on a made-up sample, hands the TickResult to a display that records its calls as
 * text, and compares the whole list, so a missing, extra or misplaced call fails the test. The
 * order is figures, icon, title, then either caption and tray icon or, after a failed append, the
 * error alone.
 */
#include "tick_display.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes.h"

namespace pirkamero {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kTotal = 2048 * kMiB;

// Writes down each step as it is called, with what it was given.
class RecordingDisplay : public TickDisplay {
 public:
  void ShowFigures(const TickResult& tick) override {
    steps.push_back("figures " + tick.label1 + " " + std::to_string(tick.gauge1));
  }
  void ShowLevelIcon(Level level) override {
    steps.push_back("icon " + std::string(LevelIconName(level)));
  }
  void ShowTitle(const std::string& title) override { steps.push_back("title " + title); }
  void ReportError(const std::string& message) override { steps.push_back("error " + message); }
  void ShowCaption(const std::string& caption) override { steps.push_back("caption " + caption); }
  void ShowTrayIcon(Level level) override {
    steps.push_back("tray " + std::string(LevelIconName(level)));
  }

  std::vector<std::string> steps;
};

TEST(ApplyTick, EveryStepInOrderAndAFailedAppendEndsTheTickBeforeTheCaption) {
  struct Case {
    const char* name;
    double freeMB;
    std::optional<AppendOutcome> append;  // the log's answer; nothing: logging is off
    std::vector<std::string> steps;
  };
  // With 2048 MB in total, 1024 MB free is 50% and 512 MB is 25%; 5 MB is about 0.24% and shows as
  // 0. The red case lists no caption or tray step because its failed append ends the list at the
  // error.
  const Case cases[] = {
      {"green, logged",
       1024,
       AppendOutcome::Ok(),
       {"figures Felhasználható fizikai memória: 1048576 kB (1024.0 MB) 50", "icon GREEN",
        "title 50% szabad memória", "caption 1024.0 MB (50%) szabad", "tray GREEN"}},
      {"yellow, logged",
       512,
       AppendOutcome::Ok(),
       {"figures Felhasználható fizikai memória: 524288 kB (512.0 MB) 25", "icon YELLOW",
        "title 25% szabad memória", "caption 512.0 MB (25%) szabad", "tray YELLOW"}},
      {"green, logging off",
       1024,
       std::nullopt,
       {"figures Felhasználható fizikai memória: 1048576 kB (1024.0 MB) 50", "icon GREEN",
        "title 50% szabad memória", "caption 1024.0 MB (50%) szabad", "tray GREEN"}},
      {"red, the log cannot be opened",
       5,
       AppendOutcome::OpenFailed(),
       {"figures Felhasználható fizikai memória: 5120 kB ( 5.0 MB) 0", "icon RED",
        "title 0% szabad memória", "error I/O error 103"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Monitor monitor;
    monitor.ResetMinMax();
    monitor.ReadTotal({kTotal, 0});
    testing::FakeLogFile log;
    const TimeStyle style;
    std::optional<LogTarget> target;
    // With no scripted answer the target stays empty, so Tick runs without a log; the expected
    // steps are the same as after a granted append.
    if (c.append) {
      log.script = {*c.append};
      target.emplace(LogTarget{log, style, {14, 3, 27}});
    }
    const TickResult tick = monitor.Tick(
        CounterSample::Of({kTotal, static_cast<std::uint64_t>(c.freeMB * kMiB)}), target);
    RecordingDisplay display;
    ApplyTick(tick, display);
    EXPECT_EQ(display.steps, c.steps);
  }
}

TEST(ApplyTick, UnreadableCountersOnlyReportWhy) {
  Monitor monitor;
  monitor.ResetMinMax();
  RecordingDisplay display;
  ApplyTick(monitor.Tick(CounterSample::Failed("no counters"), std::nullopt), display);
  // A list of one step also shows that no figure, icon, title, caption or tray call was made
  // around the error.
  EXPECT_EQ(display.steps, std::vector<std::string>{"error no counters"});
}

}  // namespace
}  // namespace pirkamero
