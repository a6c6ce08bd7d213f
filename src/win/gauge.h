// The gauge control drawn on its window's surface: border, bar, and the
// percentage in the inverse of whatever lies beneath each pixel.
#pragma once

#include "gauge_model.h"
#include "win_api.h"

namespace pirkamero::win {

class Gauge {
 public:
  explicit Gauge(RECT bounds) : bounds_(bounds) {}

  // Each returns true when the gauge has to be painted again.
  bool SetProgress(int value) { return model_.SetProgress(value); }
  bool SetForeColor(Rgb colour) { return model_.SetForeColor(colour); }

  int Progress() const { return model_.Progress(); }
  const RECT& Bounds() const { return bounds_; }
  const GaugeModel& Model() const { return model_; }

  // Paints the whole gauge at its bounds in one step, from an off-screen
  // picture. `font` should be non-antialiased so every glyph pixel inverts.
  void Paint(HDC target, HFONT font) const;

 private:
  GaugeModel model_;
  RECT bounds_;
};

// Draws the gauge picture into `dc` at (0, 0), `width` x `height`.
void DrawGauge(HDC dc, int width, int height, const GaugeModel& model, HFONT font);

inline COLORREF ToColorRef(Rgb c) {
  return RGB(c.r, c.g, c.b);
}

}  // namespace pirkamero::win
