/*
 * Draws the gauge off screen and copies it to the window in one step, so no half-drawn state
 * shows. Paint makes the picture, and DrawGauge fills border, background and bar before inverting
 * the pixels under the text.
 */
#include "gauge.h"

#include "handles.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

void Fill(HDC dc, const RECT& area, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &area, brush.Get());
}

}  // namespace

void DrawGauge(HDC dc, int width, int height, const GaugeModel& model, HFONT font) {
  const RECT whole{0, 0, width, height};
  Fill(dc, whole, RGB(0, 0, 0));  // the one-pixel border
  const RECT inner{1, 1, width - 1, height - 1};
  // A gauge of 2 pixels or less either way is all border.
  if (inner.right <= inner.left || inner.bottom <= inner.top) return;
  Fill(dc, inner, ToColorRef(model.BackColor()));
  // The bar is measured inside the border: a width of 102 leaves 100 pixels for a full bar.
  const int bar = model.BarLength(inner.right - inner.left);
  if (bar > 0)
    Fill(dc, {inner.left, inner.top, inner.left + bar, inner.bottom},
         ToColorRef(model.ForeColor()));

  // The text goes into a mask, white on black, which is then XORed over the
  // picture: white turns each pixel into its inverse, black leaves it.
  UniqueMemoryDc maskDc(CreateCompatibleDC(dc));
  // Made to match `dc`, not maskDc: a new memory context holds a one-bit bitmap, and a match for
  // that would be monochrome.
  UniqueBitmap mask(CreateCompatibleBitmap(dc, width, height));
  if (!maskDc || !mask) return;
  Selected selectMask(maskDc.Get(), mask.Get());
  Fill(maskDc.Get(), whole, RGB(0, 0, 0));
  Selected selectFont(maskDc.Get(), font);
  SetBkMode(maskDc.Get(), TRANSPARENT);
  SetTextColor(maskDc.Get(), RGB(255, 255, 255));
  // DT_NOCLIP lets the text run past its rectangle, so this region is what keeps it off the
  // border.
  IntersectClipRect(maskDc.Get(), inner.left, inner.top, inner.right, inner.bottom);
  const std::wstring text = Widen(model.Text());
  RECT textArea = whole;
  DrawTextW(maskDc.Get(), text.c_str(), static_cast<int>(text.size()), &textArea,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  // XOR with white turns a pixel of (0, 255, 0) into (255, 0, 255).
  BitBlt(dc, 0, 0, width, height, maskDc.Get(), 0, 0, SRCINVERT);
}

void Gauge::Paint(HDC target, HFONT font) const {
  const int width = bounds_.right - bounds_.left;
  const int height = bounds_.bottom - bounds_.top;
  UniqueMemoryDc memory(CreateCompatibleDC(target));
  UniqueBitmap picture(CreateCompatibleBitmap(target, width, height));
  if (!memory || !picture) return;
  // Declared after the bitmap so that it is destroyed first: a bitmap cannot be deleted properly
  // while still selected.
  Selected select(memory.Get(), picture.Get());
  DrawGauge(memory.Get(), width, height, model_, font);
  BitBlt(target, bounds_.left, bounds_.top, width, height, memory.Get(), 0, 0, SRCCOPY);
}

}  // namespace pirkamero::win
