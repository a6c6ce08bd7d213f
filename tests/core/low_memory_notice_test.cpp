#include "low_memory_notice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "ui_strings.h"

namespace pirkamero {
namespace {

using std::chrono::hours;
using std::chrono::seconds;
using Kind = NoticeAction::Kind;

constexpr Level R = Level::Red;
constexpr Level Y = Level::Yellow;
constexpr Level G = Level::Green;
constexpr bool kHidden = false;
constexpr bool kShown = true;

// What a tick should ask the shell to do.
enum class Expect { Nothing, Send, SendReplacing, Withdraw };
std::ostream& operator<<(std::ostream& out, Expect e) {
  constexpr const char* kNames[] = {"nothing", "send", "send replacing", "withdraw"};
  return out << kNames[static_cast<int>(e)];
}
// What the shell answers to an action it was asked for.
enum class Answer { Done, Failed, Silent };

struct Step {
  int at;  // seconds since the first tick
  Level level;
  bool shown;
  Expect expect;
  Answer answer = Answer::Done;
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

// A caption of its own at every tick, so that a body taken from another
// tick shows.
std::string CaptionAt(int at) {
  return " " + std::to_string(at) + ".0 MB (0%) szabad";
}

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"green, red, red, yellow, then red more than a minute after the first",
       {{0, G, kHidden, Expect::Nothing},
        {1, R, kHidden, Expect::Send},
        {2, R, kHidden, Expect::Nothing},
        {3, Y, kHidden, Expect::Withdraw},
        {70, R, kHidden, Expect::Send},
        {71, R, kHidden, Expect::Nothing}}},
      {"the same with the window shown",
       {{0, G, kShown, Expect::Nothing},
        {1, R, kShown, Expect::Nothing},
        {2, R, kShown, Expect::Nothing},
        {3, Y, kShown, Expect::Nothing},
        {70, R, kShown, Expect::Nothing},
        {71, R, kShown, Expect::Nothing}}},
      {"a start in red",
       {{0, R, kHidden, Expect::Send},
        {1, R, kHidden, Expect::Nothing},
        {2, G, kHidden, Expect::Withdraw}}},
      {"red again 59 s after a send, then much later",
       {{0, R, kHidden, Expect::Send},
        {1, Y, kHidden, Expect::Withdraw},
        {30, R, kHidden, Expect::Nothing},
        {31, Y, kHidden, Expect::Nothing},  // nothing is out to take back
        {59, R, kHidden, Expect::Nothing},
        {60, R, kHidden, Expect::Nothing},  // red lasting past the minute is no turn
        {61, Y, kHidden, Expect::Nothing},
        {200, R, kHidden, Expect::Send}}},
      {"red again exactly 60 s after a send",
       {{0, R, kHidden, Expect::Send},
        {1, Y, kHidden, Expect::Withdraw},
        {60, R, kHidden, Expect::Send}}},
      {"a failed send: no back-off, nothing to withdraw, no retry while red lasts",
       {{0, G, kHidden, Expect::Nothing},
        {1, R, kHidden, Expect::Send, Answer::Failed},
        {2, R, kHidden, Expect::Nothing},
        {3, R, kHidden, Expect::Nothing},
        {4, Y, kHidden, Expect::Nothing},
        {5, R, kHidden, Expect::Send},
        {6, Y, kHidden, Expect::Withdraw},
        {7, R, kHidden, Expect::Nothing}}},
      {"a send left unanswered counts as failed",
       {{0, R, kHidden, Expect::Send, Answer::Silent},
        {1, Y, kHidden, Expect::Nothing},
        {2, R, kHidden, Expect::Send}}},
      {"the window shown while red, then hidden while still red",
       {{0, R, kShown, Expect::Nothing},
        {1, R, kHidden, Expect::Nothing},
        {2, R, kHidden, Expect::Nothing},
        {3, Y, kHidden, Expect::Nothing},
        {4, R, kHidden, Expect::Send}}},
      {"the window shown after a send: taken back when the level leaves red",
       {{0, R, kHidden, Expect::Send},
        {1, R, kShown, Expect::Nothing},
        {2, Y, kShown, Expect::Withdraw},
        {3, R, kHidden, Expect::Nothing}}},
      {"a failed withdrawal: not retried every tick, the next send replaces it",
       {{0, R, kHidden, Expect::Send},
        {1, Y, kHidden, Expect::Withdraw, Answer::Failed},
        {2, G, kHidden, Expect::Nothing},
        {30, R, kHidden, Expect::Nothing},
        {31, Y, kHidden, Expect::Withdraw, Answer::Failed},
        {32, Y, kHidden, Expect::Nothing},
        {70, R, kHidden, Expect::SendReplacing},
        {71, Y, kHidden, Expect::Withdraw},
        {140, R, kHidden, Expect::Send}}},
      {"a replacing send that failed leaves the old one out",
       {{0, R, kHidden, Expect::Send},
        {1, Y, kHidden, Expect::Withdraw, Answer::Failed},
        {70, R, kHidden, Expect::SendReplacing, Answer::Failed},
        {71, Y, kHidden, Expect::Withdraw}}},
  };

  // Flapping between 9 and 10 % at every tick, a tick a second, for three
  // minutes: one a minute, each taken back at the next tick.
  Case flapping{"red and yellow in turn every second for three minutes", {}};
  for (int at = 0; at <= 180; ++at) {
    const bool red = at % 2 == 0;
    Expect expect = Expect::Nothing;
    if (at == 0 || at == 60 || at == 120 || at == 180) expect = Expect::Send;
    if (at == 1 || at == 61 || at == 121) expect = Expect::Withdraw;
    flapping.steps.push_back({at, red ? R : Y, kHidden, expect});
  }
  cases.push_back(std::move(flapping));
  return cases;
}

Expect ExpectOf(const NoticeAction& action) {
  switch (action.kind) {
    case Kind::Send:
      return action.replaces ? Expect::SendReplacing : Expect::Send;
    case Kind::Withdraw:
      return Expect::Withdraw;
    case Kind::None:
      break;
  }
  return Expect::Nothing;
}

TEST(LowMemoryNotice, SendsOnATurnToRedWhileHiddenAtMostOnceAMinute) {
  // The steady clock's origin is its start (on Linux, the machine's boot);
  // a program started with the session can start in red within a minute of
  // it, and must not take that for a recent notification.
  const LowMemoryNotice::TimePoint origins[] = {LowMemoryNotice::TimePoint{},
                                                LowMemoryNotice::TimePoint{} + hours(24 * 400)};
  for (const auto origin : origins) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(c.name + (origin == LowMemoryNotice::TimePoint{} ? " (at the clock's origin)"
                                                                    : " (long after it)"));
      LowMemoryNotice notice;
      for (const Step& step : c.steps) {
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        const std::string caption = CaptionAt(step.at);
        const NoticeAction action =
            notice.Tick(step.level, step.shown, caption, origin + seconds(step.at));
        EXPECT_EQ(ExpectOf(action), step.expect);
        // Later steps of this case would only echo the first difference.
        if (ExpectOf(action) != step.expect) break;
        if (action.kind == Kind::Send) {
          EXPECT_EQ(action.title, text::kLabel7);
          EXPECT_EQ(action.body, caption);
          EXPECT_EQ(action.icon, Level::Red);
        }
        if (action.kind != Kind::None && step.answer != Answer::Silent) {
          notice.Report(step.answer == Answer::Done);
        }
      }
    }
  }
}

TEST(LowMemoryNotice, AReportAfterTheNextTickChangesNothing) {
  const LowMemoryNotice::TimePoint start{};
  LowMemoryNotice notice;
  ASSERT_EQ(ExpectOf(notice.Tick(R, kHidden, CaptionAt(0), start)), Expect::Send);
  ASSERT_EQ(ExpectOf(notice.Tick(R, kHidden, CaptionAt(1), start + seconds(1))), Expect::Nothing);
  notice.Report(true);  // too late: the send counts as failed
  EXPECT_EQ(ExpectOf(notice.Tick(Y, kHidden, CaptionAt(2), start + seconds(2))), Expect::Nothing);
  EXPECT_EQ(ExpectOf(notice.Tick(R, kHidden, CaptionAt(3), start + seconds(3))), Expect::Send);
}

}  // namespace
}  // namespace pirkamero
