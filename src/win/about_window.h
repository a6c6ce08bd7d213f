// TForm2, the About window: black, topmost, hidden rather than destroyed
// while the main window is on screen; released with the main window's
// controls, it is built again where it was left.
#pragma once

#include <array>

#include "densities.h"
#include "handles.h"
#include "label.h"
#include "text_fit.h"
#include "win_api.h"
#include "window_accessible.h"
#include "window_proc.h"

namespace pirkamero::win {

class TForm2 {
 public:
  // `mainWindow` is enabled again whenever this window closes.
  TForm2(HINSTANCE instance, HWND mainWindow, Densities& densities);
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;
  ~TForm2();

  // Builds the window, hidden, with its fonts and pictures.
  bool Create();
  // Destroys all Create built; only the window's place is kept.
  void Release();
  // Shows and activates the window, centred on the screen the first time,
  // else where it was left.
  void Show();

  HWND Hwnd() const { return hwnd_; }
  bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
  bool PreTranslate(const MSG& msg);

 private:
  friend LRESULT CALLBACK RoutedWindowProc<TForm2>(HWND, UINT, WPARAM, LPARAM);
  LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);

  // The texts, the button and the client area at the window's density.
  void Layout();
  // Also the frame at the system's present metrics, after a change of them.
  void LayOutAgain();
  LRESULT OnPaint();
  LRESULT OnCtlColor(WPARAM wParam);
  LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
  void Button1Click();
  void FormClose();
  void KeepPlace();  // where a visible window is, for its next showing

  HINSTANCE instance_;
  HWND mainWindow_;
  Densities& densities_;
  HWND hwnd_ = nullptr;
  HWND Button1 = nullptr;
  bool shownOnce_ = false;
  POINT place_{};  // the top-left corner, once shown

  UINT dpi_ = 96;  // the window's density, which its layout is scaled to
  FittedFonts fonts_;
  UniqueBitmap Image1;  // the logo
  UniqueBitmap Image2;  // the memory modules
  std::array<win::Label, 5> labels_;
  AccessibleItems accessible_;  // the texts, for screen readers
};

}  // namespace pirkamero::win
