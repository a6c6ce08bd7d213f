// Building the main window's contents: the labels and gauges, the controls
// in their places and tab order, and the hints.
#include <algorithm>
#include <tuple>

#include "dpi.h"
#include "form.h"
#include "main_view.h"
#include "main_window_ids.h"
#include "settings.h"
#include "slider_accessible.h"
#include "ui_strings.h"
#include "win_text.h"
#include "window_font.h"

namespace pirkamero::win {
namespace {

constexpr const form::Control& kGauge1 = form::Named(form::kForm1, "Gauge1");
constexpr const form::Control& kGauge2 = form::Named(form::kForm1, "Gauge2");
constexpr const form::Control& kGauge3 = form::Named(form::kForm1, "Gauge3");

// The painted labels by their index in the view.
constexpr std::string_view kLabelNames[] = {"Label1", "Label2", "Label3", "Label4",
                                            "Label5", "Label6", "Label7"};

// The list follows the order of the view's LabelIndex, so a place in it is an index into labels_:
// "Label4" gives 3. A name that is not listed gives 7, one past the last label, so every label of
// the table has to be listed here.
std::size_t LabelIndexOf(std::string_view name) {
  return static_cast<std::size_t>(std::find(std::begin(kLabelNames), std::end(kLabelNames), name) -
                                  std::begin(kLabelNames));
}

// Tick marks at every position below the channel; the range shown as an
// empty selection; no position tooltip.
constexpr DWORD kSliderStyle =
    WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_ENABLESELRANGE | TBS_FIXEDLENGTH;

// The range goes before the position, because a trackbar holds its position within the range it
// has at that moment and would cut one that lies outside. The redraw is left to the final message.
// Arrow keys move by 1, Page Up and Page Down by 2; the thumb length can be set only because the
// style has TBS_FIXEDLENGTH.
void SetUpSlider(HWND slider, int min, int max, int position, int thumbLength) {
  SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(min, max));
  SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
  SendMessageW(slider, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
  SendMessageW(slider, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(thumbLength), 0);
  SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

}  // namespace

// Members are initialised in the order the class declares them: dpi_ must precede the gauges,
// whose boxes Place scales by it, and fontPixels_ must precede gaugeFont_. The form needs its size
// at this density already, as label fonts are fitted to its client width.
MainView::MainView(HWND form, HINSTANCE instance, const MainViewState& state, UINT dpi)
    : form_(form),
      instance_(instance),
      dpi_(dpi),
      fontPixels_(Scale(11, dpi)),
      warningPixels_(Scale(13, dpi)),
      gaugeFont_(MakeWindowFont(fontPixels_, false, true)),
      Gauge1(Place(kGauge1.box)),
      Gauge2(Place(kGauge2.box)),
      Gauge3(Place(kGauge3.box)) {
  CreateControls();
  CreateHints();
  // Both need CreateControls to have run: ShowFigures compares with the label texts filled in
  // there, and ShowSettings sends to the handles stored there.
  ShowFigures(state);
  ShowSettings(state);
  // A place out of range, -1 included, leaves lastFocus_ null, and OnActivate then picks
  // TrackBar1. The focus itself is not moved here.
  if (state.focus >= 0 && static_cast<std::size_t>(state.focus) < tabOrder_.size()) {
    lastFocus_ = tabOrder_[static_cast<std::size_t>(state.focus)];
  }
}

RECT MainView::Place(const form::Box& box) const {
  const Rect bounds = box.Bounds();
  return Scale(RECT{bounds.left, bounds.top, bounds.right, bounds.bottom}, dpi_);
}

HWND MainView::AddControl(const wchar_t* className, const wchar_t* text, DWORD style, RECT bounds,
                          int id) {
  HWND control = CreateWindowExW(
      0, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, form_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  // The control borrows the font without owning it, so fonts_ has to outlive the control; the
  // destructor destroys the controls in its body, before the members go.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.At(fontPixels_)), FALSE);
  // A later control lies above the earlier ones it overlaps.
  SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return control;
}

// The controls of the table, each at its place; the gauges are the view's
// own, made with it.
void MainView::CreateControls() {
  static_assert(std::size(kLabelNames) == std::tuple_size_v<decltype(labels_)>);
  static_assert(form::CountOf(form::kForm1, form::Kind::Label) == std::size(kLabelNames));
  const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
  std::vector<std::pair<int, HWND>> stops;
  for (const form::Control& c : form::kForm1.controls) {
    const RECT box = Place(c.box);
    const int id = ids::ForControl(c.name);
    HWND control = nullptr;
    switch (c.kind) {
      case form::Kind::Label:
        labels_[LabelIndexOf(c.name)] = win::Label{box,
                                                   Widen(c.text),
                                                   fonts_.At(fontPixels_),
                                                   windowText,
                                                   c.fit == form::Fit::Text,
                                                   true,
                                                   fontPixels_,
                                                   false};
        break;
      case form::Kind::Slider:
        control = AddControl(TRACKBAR_CLASSW, L"", kSliderStyle, box, id);
        break;
      case form::Kind::Button:
        control = AddControl(WC_BUTTONW, Widen(form::WithAccessKey(c.text, c.key)).c_str(),
                             WS_TABSTOP | BS_PUSHBUTTON, box, id);
        break;
      case form::Kind::CheckBox:
        control = AddControl(WC_BUTTONW, Widen(form::WithAccessKey(c.text, c.key)).c_str(),
                             WS_TABSTOP | BS_AUTOCHECKBOX, box, id);
        break;
      case form::Kind::Gauge:
      case form::Kind::Picture:
        break;
    }
    if (control && c.tab != form::kNoTabStop) stops.emplace_back(c.tab, control);
  }
  // Table order decides which control lies on top, tab numbers decide the keyboard's path: stops
  // found as 2, 0, 1 become 0, 1, 2.
  std::sort(stops.begin(), stops.end());
  for (const auto& [tab, control] : stops) tabOrder_.push_back(control);

  // The warning: red, bold and larger, hidden until the memory runs low.
  win::Label& warning = labels_[Label7];
  // The fields pixels and bold describe the same face as font and change along with it. This comes
  // before the fitting below, which would otherwise be given the window font for this label.
  warning.font = fonts_.At(warningPixels_, true);
  warning.colour = RGB(255, 0, 0);
  warning.visible = false;
  warning.pixels = warningPixels_;
  warning.bold = true;
  {
    WindowDc dc(form_);
    for (win::Label& each : labels_) FitLabelFont(each, dc.Get(), fonts_, ClientWidth());
  }

  TrackBar1 = GetDlgItem(form_, ids::kTrackBar1);
  Button1 = GetDlgItem(form_, ids::kButton1);
  TrackBar2 = GetDlgItem(form_, ids::kTrackBar2);
  CheckBox1 = GetDlgItem(form_, ids::kCheckBox1);
  CheckBox2 = GetDlgItem(form_, ids::kCheckBox2);
  SetUpSlider(TrackBar1, kIntervalMinPosition, kIntervalMaxPosition, kIntervalStartPosition,
              Scale(20, dpi_));
  SetUpSlider(TrackBar2, kAlphaMinPosition, kAlphaMaxPosition, kAlphaStartPosition,
              Scale(10, dpi_));
  // Named by their labels, which are only painted.
  *trackBar1Name_ = labels_[Label4].text;
  // The shared name has to hold its text by now: SetLabel returns early when the state's text
  // equals the layout's, and would then not write it. Later changes reach the slider through the
  // pointer.
  AnswerAsSlider(TrackBar1, trackBar1Name_, [](int position) {
    return std::to_wstring(IntervalForPosition(position)) + Widen(text::kIntervalSuffix);
  });
  // A copy is enough, since Label3's text is not changed after building.
  AnswerAsSlider(TrackBar2, std::make_shared<const std::wstring>(labels_[Label3].text), nullptr);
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
    // The structure wants a pointer to writable text, hence the local string. It need live only
    // until the message returns, as the tooltip keeps its own copy.
    std::wstring wide = Widen(hint);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tool is the control's whole window, so no rectangle is given, and the tooltip subclasses
    // it to see the mouse, so no mouse messages have to be relayed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

}  // namespace pirkamero::win
