// The settings controls, the autostart box and the two menu-bar items.
#include <QAction>
#include <QSignalBlocker>
#include <QTimer>

#include "about_window.h"
#include "help_message.h"
#include "main_view.h"
#include "main_window.h"

namespace pirkamero::linux {

void TForm1::TrackBar1Change(int position) {
  state_.intervalPosition = position;
  // A new interval restarts the count; the same one leaves the timer alone.
  SetTimerInterval(IntervalForPosition(position));
  state_.label4 = IntervalCaption(timer1_.IntervalMs());
  if (view_ != nullptr) view_->ShowInterval();
  Trace("label4: " + state_.label4);
}

void TForm1::TrackBar2Change(int position) {
  state_.alphaPosition = position;
  state_.alpha = AlphaForPosition(position);
}

void TForm1::ApplyLogging(const LoggingSwitch::Checks& checks) {
  state_.logging = checks;
  {
    const QSignalBlocker quiet(loggingItem_);
    loggingItem_->setChecked(checks.menuChecked);
  }
  if (view_ != nullptr) view_->ShowLogging();
}

void TForm1::CheckBox1Click(bool checked) {
  ApplyLogging(logging_.CheckBox1Click(checked));
}

void TForm1::OnLoggingItemClicked() {
  ApplyLogging(logging_.OnLoggingItemClicked());
}

void TForm1::Button1Click() {
  monitor_.ResetMinMax();
}

void TForm1::CheckBox2Click(bool checked) {
  const AutostartOutcome outcome = autostart_.CheckBox2Click(checked, !checked);
  state_.checkBox2 = outcome.boxChecked;
  if (view_ != nullptr) view_->ShowCheckBox2();
  TraceCheckBox2();
  if (outcome.error) Report(*outcome.error);
}

void TForm1::OnHelpClicked() {
  ShowHelpMessage(&View());
}

void TForm1::OnAboutClicked() {
  MainView& view = View();
  // Made at the first asking; where it was left is kept across windows.
  if (Form2 == nullptr) {
    Form2 = std::make_unique<TForm2>(&view);
    if (const auto at = state_.aboutPosition) Form2->PlaceAt(*at);
  }
  Form2->ShowAbout();
  view.setEnabled(false);
}

void TForm1::TraceCheckBox2() const {
  Trace(std::string("checkbox2: ") + (state_.checkBox2 ? "checked" : "unchecked"));
}

}  // namespace pirkamero::linux
