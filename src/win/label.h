// A label drawn on its window's own surface, beneath the child controls.
#pragma once

#include <string>

#include "win_api.h"

namespace pirkamero::win {

struct Label {
  RECT box{};  // left, top and height fixed; auto-sized labels grow to their text
  std::wstring text;
  HFONT font = nullptr;
  COLORREF colour = 0;
  bool autoSize = false;  // left-aligned, as wide as its text, a line high
  bool visible = true;
  // The window font's height it is drawn at when its text fits, and its
  // weight; `font` is smaller where the text would not fit.
  int pixels = 0;
  bool bold = false;

  // The width its text may take: an auto-sized label's up to `limit`.
  int Room(int limit) const { return autoSize ? limit - box.left : box.right - box.left; }
  // The area the label paints, for invalidating it; `limit` is the client
  // width beyond which nothing shows.
  RECT PaintArea(HDC dc, int limit) const;
  void Paint(HDC dc, int limit) const;
};

}  // namespace pirkamero::win
