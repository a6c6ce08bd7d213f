// The refresh tick applied to the window, the tray and the error report.
#include <cstddef>
#include <string>
#include <utility>

#include "dpi.h"
#include "main_window.h"
#include "main_window_ids.h"
#include "tick_display.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {

// The tick's steps on this window, its tray icon and its error report.
class TForm1::TickSteps final : public TickDisplay {
 public:
  explicit TickSteps(TForm1& form) : form_(form) {}

  void ShowFigures(const TickResult& tick) override {
    // What the controls show, kept while they do not exist.
    MainViewState& state = form_.state_;
    if (tick.label2) state.label2 = Widen(*tick.label2);
    state.gauge1 = tick.gauge1;
    state.gauge2 = tick.gauge2;
    state.gauge3 = tick.gauge3;
    state.label7Visible = tick.label7Visible;
    state.gauge1Colour = tick.gauge1Colour;
    state.label1 = Widen(tick.label1);
    if (form_.view_) form_.view_->ShowFigures(state);
  }
  void ShowLevelIcon(Level level) override { form_.SetWindowIcon(form_.LevelIcon(level)); }
  void ShowTitle(const std::string& title) override { form_.errors_.SetTitle(title); }
  void ReportError(const std::string& message) override { form_.ReportError(message); }
  void ShowCaption(const std::string& caption) override {
    form_.caption_ = Widen(caption);
    form_.ShowCaption();
  }
  void ShowTrayIcon(Level level) override {
    form_.trayLevel_ = level;
    form_.tray_->Update(form_.LevelIcon(level).tray, form_.caption_);
  }

 private:
  TForm1& form_;
};

void TForm1::timer1timer() {
  std::optional<LogTarget> log;
  if (logging_.LogEnabled()) log.emplace(LogTarget{ports_.log, timeStyle_, ports_.clock.Now()});
  const TickResult tick = monitor_.Tick(ports_.counters.Read(), log);
  // Before the tick is applied: a failed append opens an error box whose
  // message loop runs the next ticks, and their levels must not come
  // before this one's.
  if (tick.end != TickEnd::CountersUnreadable) NotifyLowMemory(tick);
  TickSteps steps(*this);
  ApplyTick(tick, steps);
}

void TForm1::NotifyLowMemory(const TickResult& tick) {
  // A minimised window does not have its warning in view.
  const bool inView = IsWindowVisible(hwnd_) != FALSE && IsIconic(hwnd_) == FALSE;
  // A tick whose append failed shows no caption; the balloon still gives
  // the figures it read. The caption shown last is an older tick's, which
  // under the red warning could read 25% free, or before the first shown
  // tick be no figure at all.
  const NoticeAction action =
      notice_.Tick(tick.level, inView, monitor_.Caption(), ports_.steadyNow());
  switch (action.kind) {
    case NoticeAction::Kind::Send:
      // The balloon of the icon replaces the one before: nothing stacks.
      notice_.Report(tray_->ShowBalloon(Widen(action.title), Widen(action.body)));
      break;
    case NoticeAction::Kind::Withdraw:
      notice_.Report(tray_->HideBalloon());
      break;
    case NoticeAction::Kind::None:
      break;
  }
}

void TForm1::ReportError(const std::string& message) {
  if (!inMenuLoop_) {
    errors_.Show(message);
    return;
  }
  // The first failure, as an open box keeps the first; the failure that
  // goes on reports again at the ticks after the menu.
  if (!heldReport_) heldReport_ = message;
}

LRESULT TForm1::OnEnterMenuLoop() {
  inMenuLoop_ = true;
  return 0;
}

LRESULT TForm1::OnExitMenuLoop() {
  inMenuLoop_ = false;
  // Still inside the menu's call: the box waits for the message loop,
  // after the command of the item chosen, which the menu posted first.
  if (heldReport_) PostMessageW(hwnd_, ids::kHeldReportMessage, 0, 0);
  return 0;
}

void TForm1::ShowHeldReport() {
  // Another menu opened before this message came: it waits for that one.
  if (inMenuLoop_ || !heldReport_) return;
  const std::string message = std::move(*heldReport_);
  heldReport_.reset();
  errors_.Show(message);
}

void TForm1::LoadLevelIcons() {
  // What cannot be loaded is left without an icon, as LoadIconW left it;
  // the next density change tries again.
  (void)windowIcons_.Load(ports_.densities.OfWindow(hwnd_));
  (void)trayIcons_.Load(ports_.densities.OfNotificationArea());
}

void TForm1::ReloadLevelIcons(UINT windowDpi) {
  // An icon that failed to load keeps the one shown before.
  (void)windowIcons_.Load(windowDpi);
  (void)trayIcons_.Load(ports_.densities.OfNotificationArea());
  SetWindowIcon(LevelIcon(windowLevel_));
  SetTrayIcon(trayLevel_);
}

void TForm1::FollowTrayDensity() {
  const UINT dpi = ports_.densities.OfNotificationArea();
  if (dpi == trayIcons_.Dpi()) return;
  (void)trayIcons_.Load(dpi);
  SetTrayIcon(trayLevel_);
}

TForm1::LevelIconSet TForm1::LevelIcon(Level level) const {
  return {level, windowIcons_.Small(level), windowIcons_.Large(level), trayIcons_.Small(level)};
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

void TForm1::SetWindowIcon(const LevelIconSet& icons) {
  windowLevel_ = icons.level;
  if (icons.small == shownSmall_ && icons.large == shownLarge_) return;
  shownSmall_ = icons.small;
  shownLarge_ = icons.large;
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.large));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small));
}

void TForm1::SetTrayIcon(Level level) {
  trayLevel_ = level;
  if (tray_) tray_->SetIcon(trayIcons_.Small(level));
}

bool TForm1::SetTimerInterval(UINT intervalMs) {
  return timer1_.SetInterval(intervalMs, [this](std::uint32_t ms) {
    // A new period starts counting afresh.
    KillTimer(hwnd_, ids::kTimer1);
    return SetTimer(hwnd_, ids::kTimer1, ms, nullptr) != 0;
  });
}

}  // namespace pirkamero::win
