// When the low-memory notification goes out and when it is taken back,
// decided tick by tick. The shell sends and withdraws it; this only says
// what to do.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "level.h"

namespace pirkamero {

// What the shell does with the notification after a tick.
struct NoticeAction {
  enum class Kind { None, Send, Withdraw };
  Kind kind = Kind::None;

  // Set for Send only: the warning as the title, the tick's caption as the
  // body, the level whose icon it carries, and whether one that went out is
  // still out, so that the new one takes its place instead of stacking.
  std::string_view title;
  std::string body;
  Level icon = Level::Red;
  bool replaces = false;
};

class LowMemoryNotice {
 public:
  // A steady clock's time: a change of the wall clock or the time zone
  // must not bring a notification sooner or hold one back.
  using TimePoint = std::chrono::steady_clock::time_point;

  // Two notifications are at least this far apart, so that a level
  // flapping at the red line does not send one every tick.
  static constexpr std::chrono::seconds kMinimumGap{60};

  // Called after every tick that read the counters, with that tick's level
  // and caption. A tick whose counters could not be read shows nothing,
  // has no level, and is not passed.
  NoticeAction Tick(Level level, bool windowShown, std::string_view caption, TimePoint now);

  // The shell's word on what the last Tick asked for: whether the
  // notification went out (a send) or was taken back (a withdrawal). An
  // action counts as not done until reported, and a report belongs to the
  // tick that asked: one given after the next Tick changes nothing.
  void Report(bool done);

 private:
  bool wasRed_ = false;  // a start in red is a turn to red
  bool out_ = false;     // one went out and has not been taken back
  std::optional<TimePoint> lastSent_;
  NoticeAction::Kind asked_ = NoticeAction::Kind::None;
  TimePoint askedAt_{};
};

}  // namespace pirkamero
