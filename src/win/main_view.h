// The main window's contents: its labels and gauges, painted on the
// window's surface, and its controls. Built whenever the window is shown
// and released when it is hidden (the window itself lives from start), it
// shows TForm1's state and hands the user's actions back to TForm1 through
// the window's messages.
#pragma once

#include <array>
#include <vector>

#include "form.h"
#include "gauge.h"
#include "handles.h"
#include "label.h"
#include "main_view_state.h"
#include "text_fit.h"
#include "win_api.h"
#include "window_accessible.h"

namespace pirkamero::win {

class MainView {
 public:
  // Builds everything on `form`, hidden or not, showing `state`, with the
  // layout scaled to `dpi`.
  MainView(HWND form, HINSTANCE instance, const MainViewState& state, UINT dpi);
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;
  // Destroys the controls; objects a screen reader still holds then find
  // no painted parts.
  ~MainView();

  // The labels and gauges, repainted where they changed.
  void ShowFigures(const MainViewState& state);
  // The sliders and check boxes; setting them raises no change or click.
  void ShowSettings(const MainViewState& state);

  bool IsTrackBar1(HWND control) const { return control == TrackBar1; }
  bool IsTrackBar2(HWND control) const { return control == TrackBar2; }
  bool IsButton1(HWND control) const { return control == Button1; }
  int TrackBar1Position() const;
  int TrackBar2Position() const;
  bool CheckBox1Checked() const;
  bool CheckBox2Checked() const;
  // The control with the focus, or the one that had it last, by its place
  // in tab order; -1 when none has had it.
  int FocusIndex() const;

  LRESULT OnPaint();
  LRESULT OnCtlColor(WPARAM wParam);
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  // Activation: the focus goes to the control that had it last, the first
  // time to the first one in tab order.
  void OnActivate(bool active);
  // The controls' keys before a message is dispatched: Tab and Shift+Tab
  // through the tab order, Enter on Button1. True when taken.
  bool PreTranslate(const MSG& msg);

 private:
  void MoveFocus(bool forward);
  // Building (main_view_layout.cpp).
  // A box of the layout at 96 dots per inch, at the view's density.
  RECT Place(const form::Box& box) const;
  HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style, RECT bounds, int id);
  void CreateControls();
  void CreateHints();
  void SetLabel(std::size_t index, const std::wstring& text);
  void SetLabelVisible(std::size_t index, bool visible);
  void InvalidateLabel(std::size_t index);
  int ClientWidth() const;
  void InvalidateGauge(const Gauge& gauge);
  void UpdateAccessibleItems();

  HWND form_;
  HINSTANCE instance_;
  UINT dpi_;

  // The window font and Label7's at their heights at this density, smaller
  // ones for texts that would not fit, and the gauges' unsmoothed copy.
  FittedFonts fonts_;
  int fontPixels_;
  int warningPixels_;
  UniqueFont gaugeFont_;

  enum LabelIndex : std::size_t { Label1, Label2, Label3, Label4, Label5, Label6, Label7 };
  std::array<win::Label, 7> labels_;
  Gauge Gauge1;
  Gauge Gauge2;
  Gauge Gauge3;

  HWND TrackBar1 = nullptr;
  HWND Button1 = nullptr;
  HWND TrackBar2 = nullptr;
  HWND CheckBox1 = nullptr;
  HWND CheckBox2 = nullptr;
  HWND hints_ = nullptr;
  // The labels and gauges as a screen reader reads them.
  AccessibleItems accessible_ = std::make_shared<std::vector<AccessibleItem>>();
  std::shared_ptr<std::wstring> trackBar1Name_ = std::make_shared<std::wstring>();
  std::vector<HWND> tabOrder_;
  HWND lastFocus_ = nullptr;
};

}  // namespace pirkamero::win
