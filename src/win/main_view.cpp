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

MainView::MainView(HWND form, HINSTANCE instance, const MainViewState& state, UINT dpi)
    : form_(form),
      instance_(instance),
      dpi_(dpi),
      fontPixels_(Scale(11, dpi)),
      warningPixels_(Scale(13, dpi)),
      gaugeFont_(MakeWindowFont(fontPixels_, false, true)),
      Gauge1(Place(8, 40, 273, 25)),
      Gauge2(Place(8, 104, 129, 17)),
      Gauge3(Place(152, 104, 129, 17)) {
  CreateControls();
  CreateHints();
  ShowFigures(state);
  ShowSettings(state);
  if (state.focus >= 0 && static_cast<std::size_t>(state.focus) < tabOrder_.size()) {
    lastFocus_ = tabOrder_[static_cast<std::size_t>(state.focus)];
  }
}

MainView::~MainView() {
  accessible_->clear();
  // The window takes its controls along when it goes first. The hints go
  // before the boxes they watch.
  if (hints_ && IsWindow(hints_)) DestroyWindow(hints_);
  for (HWND control : tabOrder_) {
    if (IsWindow(control)) DestroyWindow(control);
  }
}

RECT MainView::Place(int left, int top, int width, int height) const {
  return Scale(RECT{left, top, left + width, top + height}, dpi_);
}

HWND MainView::AddControl(const wchar_t* className, const wchar_t* text, DWORD style, RECT bounds,
                          int id) {
  HWND control = CreateWindowExW(
      0, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, form_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.At(fontPixels_)), FALSE);
  // A later control lies above the earlier ones it overlaps.
  SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  tabOrder_.push_back(control);
  return control;
}

// The controls in layout order, each at its layout's place.
void MainView::CreateControls() {
  const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
  auto label = [&](RECT box, std::string_view text, bool autoSize) {
    return win::Label{box,         Widen(text), fonts_.At(fontPixels_), windowText, autoSize, true,
                      fontPixels_, false};
  };
  labels_[Label1] = label(Place(8, 24, 145, 13), text::kLabel1Layout, true);
  labels_[Label2] = label(Place(8, 0, 32, 13), text::kLabel2Layout, true);
  labels_[Label4] = label(Place(8, 128, 84, 13), text::kLabel4Layout, true);
  labels_[Label5] = label(Place(152, 88, 129, 13), text::kLabel5, false);
  labels_[Label6] = label(Place(8, 88, 129, 13), text::kLabel6, false);
  labels_[Label7] = win::Label{Place(8, 72, 273, 16),
                               Widen(text::kLabel7),
                               fonts_.At(warningPixels_, true),
                               RGB(255, 0, 0),
                               false,
                               false,
                               warningPixels_,
                               true};
  labels_[Label3] = label(Place(8, 176, 54, 13), text::kLabel3, true);
  {
    WindowDc dc(form_);
    for (win::Label& each : labels_) FitLabelFont(each, dc.Get(), fonts_, ClientWidth());
  }

  // Tick marks at every position below the channel; the range shown as an
  // empty selection; no position tooltip.
  const DWORD slider =
      WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_ENABLESELRANGE | TBS_FIXEDLENGTH;
  TrackBar1 = AddControl(TRACKBAR_CLASSW, L"", slider, Place(0, 144, 289, 33), ids::kTrackBar1);
  SendMessageW(TrackBar1, TBM_SETRANGE, FALSE,
               MAKELPARAM(kIntervalMinPosition, kIntervalMaxPosition));
  SendMessageW(TrackBar1, TBM_SETTICFREQ, 1, 0);
  SendMessageW(TrackBar1, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(TrackBar1, TBM_SETLINESIZE, 0, 1);
  SendMessageW(TrackBar1, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Scale(20, dpi_)), 0);
  SendMessageW(TrackBar1, TBM_SETPOS, TRUE, kIntervalStartPosition);

  Button1 = AddControl(WC_BUTTONW, Widen(text::kButton1).c_str(), WS_TABSTOP | BS_PUSHBUTTON,
                       Place(120, 128, 49, 17), ids::kButton1);

  TrackBar2 = AddControl(TRACKBAR_CLASSW, L"", slider, Place(0, 192, 289, 17), ids::kTrackBar2);
  SendMessageW(TrackBar2, TBM_SETRANGE, FALSE, MAKELPARAM(kAlphaMinPosition, kAlphaMaxPosition));
  SendMessageW(TrackBar2, TBM_SETTICFREQ, 1, 0);
  SendMessageW(TrackBar2, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(TrackBar2, TBM_SETLINESIZE, 0, 1);
  SendMessageW(TrackBar2, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Scale(10, dpi_)), 0);
  SendMessageW(TrackBar2, TBM_SETPOS, TRUE, kAlphaStartPosition);
  // Named by their labels, which are only painted.
  *trackBar1Name_ = labels_[Label4].text;
  AnswerAsSlider(TrackBar1, trackBar1Name_, [](int position) {
    return std::to_wstring(IntervalForPosition(position)) + Widen(text::kIntervalSuffix);
  });
  AnswerAsSlider(TrackBar2, std::make_shared<const std::wstring>(labels_[Label3].text), nullptr);

  CheckBox1 = AddControl(WC_BUTTONW, Widen(text::kCheckBox1).c_str(), WS_TABSTOP | BS_AUTOCHECKBOX,
                         Place(224, 128, 65, 17), ids::kCheckBox1);
  CheckBox2 = AddControl(WC_BUTTONW, Widen(text::kCheckBox2).c_str(), WS_TABSTOP | BS_AUTOCHECKBOX,
                         Place(176, 168, 113, 17), ids::kCheckBox2);
  for (HWND button : {Button1, CheckBox1, CheckBox2}) FitButtonFont(button, fonts_, fontPixels_);
}

void MainView::CreateHints() {
  hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, form_, nullptr, instance_, nullptr);
  if (!hints_) return;
  SendMessageW(hints_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.At(fontPixels_)), FALSE);
  SendMessageW(hints_, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  SendMessageW(hints_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2500);
  for (const auto& [control, hint] :
       {std::pair{CheckBox1, text::kCheckBox1Hint}, std::pair{CheckBox2, text::kCheckBox2Hint}}) {
    std::wstring wide = Widen(hint);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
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
    FitLabelFont(labels_[index], dc.Get(), fonts_, ClientWidth());
  }
  InvalidateLabel(index);  // the new one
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
  if (msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
    MoveFocus(GetKeyState(VK_SHIFT) >= 0);
    return true;
  }
  if (msg.wParam == VK_RETURN && IsButton1(msg.hwnd)) {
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
