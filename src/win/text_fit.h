// Texts that fit their room whatever face stands in for the window font:
// a text too wide is drawn a pixel smaller at a time, down to the smallest
// readable height, where it is cut.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "handles.h"
#include "label.h"
#include "win_api.h"

namespace pirkamero::win {

// The window font at each height asked for, made once and kept while the
// window that uses them lives.
class FittedFonts {
 public:
  HFONT At(int pixels, bool bold = false);

 private:
  std::map<std::pair<int, bool>, UniqueFont> fonts_;
};

// The height, from `pixels` down, at which `text` is at most `room` wide.
int FittingTextPixels(HDC dc, FittedFonts& fonts, const std::wstring& text, int room, int pixels,
                      bool bold);

// Gives `label` the largest font, from its height down, at which its text
// fits its room (up to `limit` when it sizes itself to its text).
void FitLabelFont(Label& label, HDC dc, FittedFonts& fonts, int limit);

// Gives a push button or check box the largest font, from `pixels` down, at
// which the control's own layout of its text (its ideal width) fits its
// width. A control that cannot tell its ideal width keeps the font.
void FitButtonFont(HWND button, FittedFonts& fonts, int pixels);

}  // namespace pirkamero::win
