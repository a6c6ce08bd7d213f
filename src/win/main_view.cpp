/*
 * Keeps painted figures and child controls in step with a state handed in from outside, and
 * answers the window's messages about them. ShowFigures compares each new value with the one held,
 * invalidates what changed and rebuilds the list a screen reader reads; OnPaint later draws from
 * the held values. Slider positions and check marks are held by the controls themselves and read
 * back from them. Focus runs through tabOrder_ and lastFocus_: PreTranslate moves it, OnActivate
 * saves and restores it, and FocusIndex turns it into a number that can outlive the controls.
 */
#include "main_view.h"

#include "dpi.h"
#include "main_window_ids.h"
#include "settings.h"
#include "slider_accessible.h"
#include "ui_strings.h"
#include "win_text.h"
#include "window_font.h"

#include <oleacc.h>

namespace pirkamero::win {
namespace {

bool Checked(HWND box) {
  return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Setting a box from the program raises no click: its handler is not run.
void SetChecked(HWND box, bool checked) {
  if (Checked(box) == checked) return;
  SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int Position(HWND slider) {
  return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
}

// Nor does a slider report a position the program gives it.
void SetPosition(HWND slider, int position) {
  if (Position(slider) != position) SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

}  // namespace

MainView::~MainView() {
  // The vector is shared with the objects that answer a screen reader, which may outlive the view,
  // so it is emptied in place; dropping this pointer alone would leave them the old items.
  accessible_->clear();
  // The window takes its controls along when it goes first. The hints go
  // before the boxes they watch.
  if (hints_ && IsWindow(hints_)) DestroyWindow(hints_);
  for (HWND control : tabOrder_) {
    if (IsWindow(control)) DestroyWindow(control);
  }
}

void MainView::ShowFigures(const MainViewState& state) {
  SetLabel(Label2, state.label2);
  std::vector<const Gauge*> changed;
  for (const auto& [gauge, progress] :
       {std::pair{&Gauge1, state.gauge1}, std::pair{&Gauge2, state.gauge2},
        std::pair{&Gauge3, state.gauge3}}) {
    if (!gauge->SetProgress(progress)) continue;
    InvalidateGauge(*gauge);
    changed.push_back(gauge);
  }
  SetLabelVisible(Label7, state.label7Visible);
  if (Gauge1.SetForeColor(state.gauge1Colour)) InvalidateGauge(Gauge1);
  SetLabel(Label1, state.label1);
  SetLabel(Label4, state.label4);
  // Rebuilt before the notifications, because they carry an item's place in the list and Label7
  // shifts the places after it: Gauge2 is at index 4 while Label7 is hidden and at 5 once it
  // shows, giving child ids 5 and 6. Id 0 would mean the window as a whole.
  UpdateAccessibleItems();
  // A screen reader hears a gauge when its percentage changes, not at
  // every tick. A gauge's item has the gauge's bounds.
  for (const Gauge* gauge : changed) {
    for (std::size_t i = 0; i < accessible_->size(); ++i) {
      const RECT& box = (*accessible_)[i].box;
      if (EqualRect(&box, &gauge->Bounds())) NotifyValueChange(form_, static_cast<LONG>(i + 1));
    }
  }
}

// In reading order; a label where it paints its text.
void MainView::UpdateAccessibleItems() {
  WindowDc dc(form_);
  const int limit = ClientWidth();
  auto text = [&](LabelIndex index) {
    return AccessibleItem{
        ROLE_SYSTEM_STATICTEXT, labels_[index].text, {}, labels_[index].PaintArea(dc.Get(), limit)};
  };
  auto gauge = [](const Gauge& g, std::string_view name) {
    return AccessibleItem{ROLE_SYSTEM_PROGRESSBAR, Widen(name),
                          std::to_wstring(g.Progress()) + L"%", g.Bounds()};
  };
  std::vector<AccessibleItem>& items = *accessible_;
  items.clear();
  items.push_back(text(Label2));
  items.push_back(text(Label1));
  items.push_back(gauge(Gauge1, text::kLabel1Layout));
  if (labels_[Label7].visible) items.push_back(text(Label7));
  items.push_back(text(Label6));
  items.push_back(gauge(Gauge2, text::kLabel6));
  items.push_back(text(Label5));
  items.push_back(gauge(Gauge3, text::kLabel5));
  items.push_back(text(Label4));
  items.push_back(text(Label3));
}

LRESULT MainView::OnGetObject(WPARAM wParam, LPARAM lParam) {
  return AnswerGetObject(form_, wParam, lParam, accessible_);
}

void MainView::ShowSettings(const MainViewState& state) {
  SetPosition(TrackBar1, state.trackBar1);
  SetPosition(TrackBar2, state.trackBar2);
  SetChecked(CheckBox1, state.checkBox1);
  SetChecked(CheckBox2, state.checkBox2);
}

int MainView::TrackBar1Position() const {
  return Position(TrackBar1);
}

int MainView::TrackBar2Position() const {
  return Position(TrackBar2);
}

bool MainView::CheckBox1Checked() const {
  return Checked(CheckBox1);
}

bool MainView::CheckBox2Checked() const {
  return Checked(CheckBox2);
}

// A focus outside the form, or none, falls back to the control in lastFocus_. With nothing
// remembered the null handle matches no entry, as only controls that were created are listed, and
// the result is -1.
int MainView::FocusIndex() const {
  const HWND focus = GetFocus();
  const HWND control = focus && IsChild(form_, focus) ? focus : lastFocus_;
  for (std::size_t i = 0; i < tabOrder_.size(); ++i) {
    if (tabOrder_[i] == control) return static_cast<int>(i);
  }
  return -1;
}

void MainView::SetLabel(std::size_t index, const std::wstring& text) {
  if (labels_[index].text == text) return;
  InvalidateLabel(index);  // the old extent
  labels_[index].text = text;
  {
    WindowDc dc(form_);
    // The font is refitted before the second invalidation, since the new extent depends on it as
    // well as on the text.
    FitLabelFont(labels_[index], dc.Get(), fonts_, ClientWidth());
  }
  InvalidateLabel(index);  // the new one
  // Written through the shared pointer, so the slider's accessible name follows without being
  // registered again.
  if (index == Label4) *trackBar1Name_ = text;
}

void MainView::SetLabelVisible(std::size_t index, bool visible) {
  if (labels_[index].visible == visible) return;
  labels_[index].visible = visible;
  InvalidateLabel(index);
}

// A hidden window is painted whole when it is shown again; until then
// nothing needs repainting, and finding a label's extent takes a device
// context and the server's help at every tick.
void MainView::InvalidateLabel(std::size_t index) {
  if (!IsWindowVisible(form_)) return;
  WindowDc dc(form_);
  const RECT area = labels_[index].PaintArea(dc.Get(), ClientWidth());
  InvalidateRect(form_, &area, TRUE);
}

int MainView::ClientWidth() const {
  RECT client{};
  GetClientRect(form_, &client);
  return client.right;
}

void MainView::InvalidateGauge(const Gauge& gauge) {
  // No erasing first, unlike the labels: the gauge's own painting is relied on to cover its
  // bounds.
  if (IsWindowVisible(form_)) InvalidateRect(form_, &gauge.Bounds(), FALSE);
}

LRESULT MainView::OnPaint() {
  PaintScope paint(form_);
  RECT client{};
  GetClientRect(form_, &client);
  for (const auto& label : labels_) label.Paint(paint.Dc(), client.right);
  for (const Gauge* gauge : {&Gauge1, &Gauge2, &Gauge3}) {
    RECT overlap{};
    if (IntersectRect(&overlap, &gauge->Bounds(), &paint.Area())) {
      gauge->Paint(paint.Dc(), gaugeFont_.Get());
    }
  }
  return 0;
}

LRESULT MainView::OnCtlColor(WPARAM wParam) {
  // Controls sit on the button-face surface of the window.
  SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void MainView::OnActivate(bool active) {
  if (!active) {
    const HWND focus = GetFocus();
    if (focus && IsChild(form_, focus)) lastFocus_ = focus;
    return;
  }
  SetFocus(lastFocus_ ? lastFocus_ : TrackBar1);
}

bool MainView::PreTranslate(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  // GetKeyState is negative while a key is down, so Ctrl+Tab passes through and Shift turns the
  // direction round.
  if (msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
    MoveFocus(GetKeyState(VK_SHIFT) >= 0);
    return true;
  }
  if (msg.wParam == VK_RETURN && IsButton1(msg.hwnd)) {
    // BM_CLICK makes the button notify its parent as a mouse click would, so Enter takes the same
    // path to the handler.
    SendMessageW(msg.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

void MainView::MoveFocus(bool forward) {
  const HWND focus = GetFocus();
  const std::size_t count = tabOrder_.size();
  std::size_t at = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (tabOrder_[i] == focus) at = i;
  }
  for (std::size_t step = 1; step <= count; ++step) {
    // A focus outside the list starts so that the first step lands on the first stop going forward
    // and on the last going back. Adding count before subtracting keeps the unsigned value from
    // wrapping: with five stops, back from 0 is (0 + 5 - 1) % 5 = 4. Hidden and disabled stops are
    // passed over, for one full round at most.
    const std::size_t from = at == count ? (forward ? count - 1 : 0) : at;
    const std::size_t next = forward ? (from + step) % count : (from + count - step) % count;
    const HWND candidate = tabOrder_[next];
    if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
      SetFocus(candidate);
      return;
    }
  }
}

}  // namespace pirkamero::win
