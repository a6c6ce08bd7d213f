// TForm2, the About window: black, topmost, hidden rather than destroyed.
#pragma once

#include <array>

#include "handles.h"
#include "label.h"
#include "win_api.h"
#include "window_accessible.h"
#include "window_proc.h"

namespace pirkamero::win {

class TForm2 {
 public:
  // `mainWindow` is enabled again whenever this window closes.
  TForm2(HINSTANCE instance, HWND mainWindow);
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;
  ~TForm2();

  bool Create();
  // Shows and activates the window, centred on the screen the first time.
  void Show();

  HWND Hwnd() const { return hwnd_; }
  bool PreTranslate(const MSG& msg);

 private:
  friend LRESULT CALLBACK RoutedWindowProc<TForm2>(HWND, UINT, WPARAM, LPARAM);
  LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);

  LRESULT OnPaint();
  LRESULT OnCtlColor(WPARAM wParam);
  void Button1Click();
  void FormClose();

  HINSTANCE instance_;
  HWND mainWindow_;
  HWND hwnd_ = nullptr;
  HWND Button1 = nullptr;
  bool shownOnce_ = false;

  UniqueFont font_;
  UniqueFont authorFont_;
  UniqueBitmap Image1;  // the logo
  UniqueBitmap Image2;  // the memory modules
  std::array<win::Label, 5> labels_;
  AccessibleItems accessible_;  // the texts, for screen readers
};

}  // namespace pirkamero::win
