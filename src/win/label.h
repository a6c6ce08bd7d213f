// A label drawn on its window's own surface, beneath the child controls.
#pragma once

#include <string>

#include "win_api.h"

namespace pirkamero::win {

struct Label {
  RECT box{};  // left and top fixed; auto-sized labels grow to their text
  std::wstring text;
  HFONT font = nullptr;
  COLORREF colour = 0;
  bool autoSize = false;  // left-aligned, as wide as its text, 13 high
  bool visible = true;

  // The area the label paints, for invalidating it; `limit` is the client
  // width beyond which nothing shows.
  RECT PaintArea(HDC dc, int limit) const;
  void Paint(HDC dc, int limit) const;
};

}  // namespace pirkamero::win
