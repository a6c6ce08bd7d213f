// The refresh tick applied to the window, the tray and the error report.
#include <QString>
#include <string>
#include <string_view>

#include "level.h"
#include "level_icons.h"
#include "main_view.h"
#include "main_window.h"
#include "qt_text.h"
#include "tick_display.h"
#include "tray_icon.h"

namespace pirkamero::linux {
// The tick's steps on the kept state, the window when there is one, the
// tray icon and the error report.
class TForm1::TickSteps final : public TickDisplay {
 public:
  // The tick is held by reference, so it must outlive this object; timer1timer keeps both on its
  // stack, the tick declared first.
  TickSteps(TForm1& form, const TickResult& tick) : form_(form), tick_(tick) {}

  void ShowFigures(const TickResult& tick) override {
    MainViewState& state = form_.state_;
    if (tick.label2) {
      state.label2 = *tick.label2;
      form_.Trace("label2: " + *tick.label2);
    }
    state.gauge1 = tick.gauge1;
    state.gauge2 = tick.gauge2;
    state.gauge3 = tick.gauge3;
    state.gauge1Colour = tick.gauge1Colour;
    state.label7Visible = tick.label7Visible;
    state.label1 = tick.label1;
    if (form_.view_ != nullptr) form_.view_->ShowFigures();
  }
  void ShowLevelIcon(Level level) override {
    form_.state_.iconLevel = level;
    if (form_.view_ != nullptr) form_.view_->ShowIcon();
  }
  void ShowTitle(const std::string& title) override {
    form_.errors_.SetTitle(title);
    // Traced before an error box can open, with all the tick will show.
    if (form_.ports_.trace) form_.Trace(TraceLine());
  }
  void ReportError(const std::string& message) override { form_.Report(message); }
  void ShowCaption(const std::string& caption) override {
    form_.state_.caption = Q(caption);
    if (form_.view_ != nullptr) form_.view_->ShowCaption();
  }
  void ShowTrayIcon(Level level) override {
    if (form_.trayIconLevel_ != level) {
      form_.tray_->SetIcon(LevelIcon(level));
      form_.trayIconLevel_ = level;
    }
    form_.tray_->SetTip(form_.state_.caption);
  }

 private:
  // Only built when traced: the level's name is the icon's, in lower case.
  std::string TraceLine() const {
    const TickResult& t = tick_;
    const std::string levelName =
        LevelPictureName(LevelIconName(form_.state_.iconLevel)).toStdString();
    return "tick: gauges=" + std::to_string(t.gauge1) + "/" + std::to_string(t.gauge2) + "/" +
           std::to_string(t.gauge3) + " level=" + levelName +
           " label7=" + (t.label7Visible ? "shown" : "hidden") + " label1=[" + t.label1 +
           "] title=[" + t.title + "]" +
           (t.end == TickEnd::Shown || t.end == TickEnd::ShownAndLogged
                ? " caption=[" + t.caption + "]"
                : std::string()) +
           LogTrace(t.end);
  }

  static const char* LogTrace(TickEnd end) {
    switch (end) {
      case TickEnd::ShownAndLogged:
        return " log=ok";
      case TickEnd::LogFailed:
        return " log=failed";
      case TickEnd::CountersUnreadable:
      case TickEnd::Shown:
        break;
    }
    return "";
  }

  TForm1& form_;
  const TickResult& tick_;
};

void TForm1::timer1timer() {
  const CounterSample sample = ports_.counters.Read();
  std::optional<LogTarget> log;
  if (logging_.LogEnabled())
    log.emplace(LogTarget{ports_.log, ports_.timeStyle, ports_.clock.Now()});
  const TickResult tick = monitor_.Tick(sample, log);
  TickSteps steps(*this, tick);
  ApplyTick(tick, steps);
  TellNotice(tick);
}

// A QTimer is always granted.
bool TForm1::SetTimerInterval(std::uint32_t intervalMs) {
  return timer1_.SetInterval(intervalMs, [this](std::uint32_t ms) {
    Timer1->start(static_cast<int>(ms));
    return Timer1->isActive();
  });
}

}  // namespace pirkamero::linux
