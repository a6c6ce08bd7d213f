// The settings controls, the autostart box and the two menu-bar items.
#include "about_window.h"
#include "help_message.h"
#include "main_window.h"
#include "main_window_ids.h"
#include "settings.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {

// The sliders' and boxes' handlers run on the view's messages: the view
// exists whenever they do.
void TForm1::TrackBar1Change() {
  state_.trackBar1 = view_->TrackBar1Position();
  if (!SetTimerInterval(IntervalForPosition(state_.trackBar1))) {
    errors_.Show(text::kNotEnoughTimers);
    return;
  }
  state_.label4 = Widen(IntervalCaption(timer1_.IntervalMs()));
  view_->ShowFigures(state_);
}

void TForm1::TrackBar2Change() {
  state_.trackBar2 = view_->TrackBar2Position();
  const BYTE alpha = AlphaForPosition(state_.trackBar2);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  SetLayeredWindowAttributes(hwnd_, 0, alpha_, LWA_ALPHA);
}

void TForm1::ShowSettings() {
  if (view_) view_->ShowSettings(state_);
}

void TForm1::ApplyLogging(const LoggingSwitch::Checks& checks) {
  state_.checkBox1 = checks.boxChecked;
  ShowSettings();
  CheckMenuItem(PopupMenu1.Get(), ids::kLoggingItem,
                MF_BYCOMMAND | (checks.menuChecked ? MF_CHECKED : MF_UNCHECKED));
}

void TForm1::CheckBox1Click() {
  ApplyLogging(logging_.CheckBox1Click(view_->CheckBox1Checked()));
}

void TForm1::OnLoggingItemClicked() {
  // Works the same while the window is hidden or was never shown: the box
  // shows it when it is built.
  ApplyLogging(logging_.OnLoggingItemClicked());
}

void TForm1::Button1Click() {
  // The gauges follow at the next tick.
  monitor_.ResetMinMax();
}

void TForm1::OnHelpClicked() {
  ShowHelpMessage(hwnd_);
}

void TForm1::ApplyAutostart(const AutostartOutcome& outcome) {
  state_.checkBox2 = outcome.boxChecked;
  ShowSettings();
  if (outcome.error) errors_.Show(*outcome.error);
}

// Creation step 1.
void TForm1::ReadAutostart() {
  ApplyAutostart(autostart_->StartupRead());
}

void TForm1::CheckBox2Click() {
  const bool checked = view_->CheckBox2Checked();
  ApplyAutostart(autostart_->CheckBox2Click(checked, !checked));
}

// The About window is built when asked for, and kept while the main window
// is on screen: shown again, it is where it was left.
void TForm1::OnAboutClicked() {
  if (!Form2) Form2 = std::make_unique<TForm2>(instance_, hwnd_, ports_.densities);
  if (!Form2->Create()) return;
  Form2->Show();
  EnableWindow(hwnd_, FALSE);
}

}  // namespace pirkamero::win
