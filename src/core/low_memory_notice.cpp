#include "low_memory_notice.h"

#include "ui_strings.h"

namespace pirkamero {

NoticeAction LowMemoryNotice::Tick(Level level, bool windowShown, std::string_view caption,
                                   TimePoint now) {
  asked_ = NoticeAction::Kind::None;
  const bool red = level == Level::Red;
  const bool turnedRed = red && !wasRed_;
  const bool leftRed = !red && wasRed_;
  wasRed_ = red;

  if (leftRed) {
    // Taken back whether the window is shown or not: it would otherwise
    // still warn of a level that is gone. A withdrawal that did not work
    // is not tried again at every tick; the next one replaces it.
    if (!out_) return {};
    asked_ = NoticeAction::Kind::Withdraw;
    NoticeAction withdraw;
    withdraw.kind = NoticeAction::Kind::Withdraw;
    return withdraw;
  }
  // Only a turn to red notifies, so a send that failed is tried again at
  // the next turn, not at every tick while red lasts. A window shown at the
  // turn has the warning in view; hiding it later while still red brings
  // nothing either: the user has just seen the warning there, and the level
  // did not turn red.
  if (!turnedRed || windowShown) return {};
  if (lastSent_ && now - *lastSent_ < kMinimumGap) return {};

  asked_ = NoticeAction::Kind::Send;
  askedAt_ = now;
  return {NoticeAction::Kind::Send, text::kLabel7, std::string(caption), Level::Red, out_};
}

void LowMemoryNotice::Report(bool done) {
  if (done) {
    switch (asked_) {
      case NoticeAction::Kind::Send:
        // Only one that went out holds the next back for a minute.
        out_ = true;
        lastSent_ = askedAt_;
        break;
      case NoticeAction::Kind::Withdraw:
        out_ = false;
        break;
      case NoticeAction::Kind::None:
        break;
    }
  }
  asked_ = NoticeAction::Kind::None;
}

}  // namespace pirkamero
