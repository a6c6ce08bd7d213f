// The settings controls, the autostart box and the two menu-bar items.
#include "about_window.h"
#include "help_message.h"
#include "main_window.h"
#include "main_window_ids.h"
#include "settings.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

bool Checked(HWND box) {
  return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Setting a box from the program raises no click: its handler is not run.
void SetChecked(HWND box, bool checked) {
  SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int Position(HWND slider) {
  return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
}

}  // namespace

void TForm1::TrackBar1Change() {
  if (!SetTimerInterval(IntervalForPosition(Position(TrackBar1)))) {
    errors_.Show(text::kNotEnoughTimers);
    return;
  }
  SetLabel(Label4, Widen(IntervalCaption(timer1_.IntervalMs())));
}

void TForm1::TrackBar2Change() {
  const BYTE alpha = AlphaForPosition(Position(TrackBar2));
  if (alpha == alpha_) return;
  alpha_ = alpha;
  SetLayeredWindowAttributes(hwnd_, 0, alpha_, LWA_ALPHA);
}

void TForm1::ApplyLoggingView(const LoggingSwitch::View& view) {
  SetChecked(CheckBox1, view.boxChecked);
  CheckMenuItem(loggingItem_, ids::kLoggingItem,
                MF_BYCOMMAND | (view.menuChecked ? MF_CHECKED : MF_UNCHECKED));
}

void TForm1::CheckBox1Click() {
  ApplyLoggingView(logging_.CheckBox1Click(Checked(CheckBox1)));
}

void TForm1::OnLoggingItemClicked() {
  // Works the same while the window is hidden.
  ApplyLoggingView(logging_.OnLoggingItemClicked());
}

void TForm1::Button1Click() {
  // The gauges follow at the next tick.
  monitor_.ResetMinMax();
}

void TForm1::OnHelpClicked() {
  ShowHelpMessage(hwnd_);
}

void TForm1::ApplyAutostart(const AutostartOutcome& outcome) {
  SetChecked(CheckBox2, outcome.boxChecked);
  if (outcome.error) errors_.Show(*outcome.error);
}

// Creation step 1.
void TForm1::ReadAutostart() {
  ApplyAutostart(autostart_->StartupRead());
}

void TForm1::CheckBox2Click() {
  const bool checked = Checked(CheckBox2);
  ApplyAutostart(autostart_->CheckBox2Click(checked, !checked));
}

void TForm1::OnAboutClicked() {
  if (!Form2) return;
  Form2->Show();
  EnableWindow(hwnd_, FALSE);
}

}  // namespace pirkamero::win
