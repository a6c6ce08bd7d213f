// The refresh tick applied to the window, the tray and the error report.
#include "log_file_win.h"
#include "main_window.h"
#include "main_window_ids.h"
#include "time_style_win.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {

void TForm1::timer1timer() {
  std::optional<LogTarget> log;
  if (logging_.LogEnabled()) log.emplace(LogTarget{LogFile_, timeStyle_, LocalTimeOfDay()});
  const TickResult view = monitor_.Tick(counters_.Read(), log);
  if (!view.sampled) {
    if (view.error) errors_.Show(*view.error);
    return;
  }
  // What the controls show, kept while they do not exist.
  if (view.label2) state_.label2 = Widen(*view.label2);
  state_.gauge1 = view.gauge1;
  state_.gauge2 = view.gauge2;
  state_.gauge3 = view.gauge3;
  state_.label7Visible = view.label7Visible;
  state_.gauge1Colour = view.gauge1Colour;
  state_.label1 = Widen(view.label1);
  if (view_) view_->ShowFigures(state_);

  switch (view.level) {
    case Level::Red:
      SetWindowIcon(iconRed_);
      break;
    case Level::Yellow:
      SetWindowIcon(iconYellow_);
      break;
    case Level::Green:
      SetWindowIcon(iconGreen_);
      break;
  }

  errors_.SetTitle(Widen(view.title));
  if (view.error) {
    // A failed log append ends the tick before the caption and the tip.
    errors_.Show(*view.error);
    return;
  }
  if (!view.captionAndTip) return;
  caption_ = Widen(view.caption);
  ShowCaption();
  tray_->Update(shownIcon_, caption_);
}

void TForm1::ShowCaption() {
  // The same text again would still cost a round trip to the server, and
  // once the window has been on screen a new one also changes its X
  // window's name. Nobody sees a hidden window's caption: it waits for the
  // next showing.
  if (shownOnce_ && !IsWindowVisible(hwnd_)) return;
  ApplyCaption();
}

void TForm1::ApplyCaption() {
  if (caption_.empty() || caption_ == shownCaption_) return;
  shownCaption_ = caption_;
  SetWindowTextW(hwnd_, caption_.c_str());
}

void TForm1::SetWindowIcon(HICON icon) {
  if (icon == shownIcon_) return;
  shownIcon_ = icon;
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

bool TForm1::SetTimerInterval(UINT intervalMs) {
  return timer1_.SetInterval(intervalMs, [this](std::uint32_t ms) {
    // A new period starts counting afresh.
    KillTimer(hwnd_, ids::kTimer1);
    return SetTimer(hwnd_, ids::kTimer1, ms, nullptr) != 0;
  });
}

}  // namespace pirkamero::win
