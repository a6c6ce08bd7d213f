// TForm1's low-memory notification: what each tick asks of it, the
// desktop's answer, and a click on it.
#include <QPointer>

#include "main_view.h"
#include "main_window.h"
#include "notifications.h"
#include "qt_text.h"

namespace pirkamero::linux {

void TForm1::TellNotice(const TickResult& tick) {
  Notifications* desktop = ports_.notifications;
  // A tick that could not read the counters has no level.
  if (desktop == nullptr || tick.end == TickEnd::CountersUnreadable) return;
  // A minimised window does not have its warning in view.
  const bool shown = WindowVisible() && !view_->isMinimized();
  // A tick whose log append failed ends before its caption (tick.caption is
  // then empty): the window and the tray keep the last one shown, which may
  // be of a level that was not red. Its level still counts, so the turn to
  // red is not put off by the log; such a notification carries the warning
  // alone rather than figures from another tick.
  const NoticeAction action = notice_.Tick(tick.level, shown, tick.caption, ports_.steadyNow());
  const std::uint64_t asked = ++noticeTicks_;
  // The answer may come after the window is gone, or after the next tick,
  // when the notice no longer takes it.
  Notifications::Answer report = [self = QPointer<TForm1>(this), asked](bool done) {
    if (self == nullptr) return;
    self->Trace(done ? "notice: done" : "notice: not done");
    if (self->noticeTicks_ == asked) self->notice_.Report(done);
  };
  switch (action.kind) {
    case NoticeAction::Kind::Send:
      Trace("notice: send [" + action.body + "]");
      desktop->Send(Q(action.title), Q(action.body), report);
      break;
    case NoticeAction::Kind::Withdraw:
      Trace("notice: withdraw");
      desktop->Withdraw(report);
      break;
    case NoticeAction::Kind::None:
      break;
  }
}

// As a click on the tray icon.
void TForm1::NotificationClicked() {
  Trace("notice: clicked");
  IconTray();
}

}  // namespace pirkamero::linux
