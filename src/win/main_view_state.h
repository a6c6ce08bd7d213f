// What the main window's controls show, kept by TForm1 while they do not
// exist (before the first showing and whenever the window is hidden): the
// view is built from it and follows it at every tick.
#pragma once

#include <string>

#include "gauge_model.h"
#include "settings.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {

struct MainViewState {
  // Labels that change; the others keep their layout texts.
  std::wstring label1 = Widen(text::kLabel1Layout);
  std::wstring label2 = Widen(text::kLabel2Layout);
  std::wstring label4 = Widen(text::kLabel4Layout);
  bool label7Visible = false;

  int gauge1 = 0;  // FreePercent
  int gauge2 = 0;  // MinPercent
  int gauge3 = 0;  // MaxPercent
  Rgb gauge1Colour = kBlack;

  int trackBar1 = kIntervalStartPosition;
  int trackBar2 = kAlphaStartPosition;
  bool checkBox1 = false;  // logging
  bool checkBox2 = false;  // autostart

  // The control that had the focus last, by its place in tab order; none
  // yet: the first gets it.
  int focus = -1;
};

}  // namespace pirkamero::win
