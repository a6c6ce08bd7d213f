/*
 * Measures and draws a label in its own font; `limit` bounds only auto-sized ones.
 */
#include "label.h"

#include <algorithm>

#include "handles.h"

namespace pirkamero::win {

RECT Label::PaintArea(HDC dc, int limit) const {
  if (!autoSize) return box;
  Selected select(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  // With left 10, text 200 wide and limit 150, right is min(210, 150) = 150.
  RECT area{box.left, box.top, std::min<LONG>(box.left + extent.cx, limit), box.bottom};
  return area;
}

void Label::Paint(HDC dc, int limit) const {
  if (!visible) return;
  Selected select(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  RECT area = autoSize ? RECT{box.left, box.top, limit, box.bottom} : box;
  // DT_NOPREFIX draws an ampersand as itself, matching the width measured in PaintArea.
  const UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_TOP | (autoSize ? DT_LEFT : DT_CENTER);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

}  // namespace pirkamero::win
