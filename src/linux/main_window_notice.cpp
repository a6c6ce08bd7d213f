// TForm1's low-memory notification: what each tick asks of it, the
// desktop's answer, and a click on it.
#include <QPointer>
#include <utility>

#include "main_view.h"
#include "main_window.h"
#include "notifications.h"
#include "qt_text.h"

namespace pirkamero::linux {

void TForm1::TellNotice(const TickResult& tick) {
  // A tick that could not read the counters has no level.
  if (ports_.notifications == nullptr || tick.end == TickEnd::CountersUnreadable) return;
  // A tick whose log append failed ends before its caption: the window and
  // the tray keep the last one shown, which may be of a level that was not
  // red. Its level still counts, so the turn to red is not put off by the
  // log, and the notification gives the figures this tick read.
  NoticeTick latest{tick.level,
                    // A minimised window does not have its warning in view.
                    WindowVisible() && !view_->isMinimized(), monitor_.Caption(),
                    ports_.steadyNow()};
  // The notice takes an answer only before its next tick. A server that
  // is slow to answer (one started on demand takes a while) would have its
  // answer dropped, and a notification it did put up would never be taken
  // back: while a call is out, the ticks wait, only the latest kept.
  if (noticeAsking_) {
    noticeWaiting_ = std::move(latest);
    return;
  }
  AskNotice(latest);
}

void TForm1::AskNotice(const NoticeTick& tick) {
  const NoticeAction action = notice_.Tick(tick.level, tick.shown, tick.caption, tick.now);
  if (action.kind == NoticeAction::Kind::None) return;
  noticeAsking_ = true;
  // The answer may come after the window is gone.
  Notifications::Answer report = [self = QPointer<TForm1>(this)](bool done) {
    if (self == nullptr) return;
    self->Trace(done ? "notice: done" : "notice: not done");
    self->notice_.Report(done);
    self->noticeAsking_ = false;
    if (std::optional<NoticeTick> waiting = std::exchange(self->noticeWaiting_, std::nullopt)) {
      self->AskNotice(*waiting);
    }
  };
  if (action.kind == NoticeAction::Kind::Send) {
    Trace("notice: send [" + action.body + "]");
    ports_.notifications->Send(Q(action.title), Q(action.body), std::move(report));
  } else {
    Trace("notice: withdraw");
    ports_.notifications->Withdraw(std::move(report));
  }
}

// As a click on the tray icon.
void TForm1::NotificationClicked() {
  Trace("notice: clicked");
  IconTray();
}

}  // namespace pirkamero::linux
