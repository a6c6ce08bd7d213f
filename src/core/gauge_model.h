// What a gauge shows and when it has to be painted again; the shells only
// draw what this says.
#pragma once

#include <string>

#include "level.h"

namespace pirkamero {

class GaugeModel {
 public:
  // Each setter returns true when the picture changed and needs a repaint.
  bool SetProgress(int value);  // clamped into 0..100
  bool SetForeColor(Rgb colour);
  bool SetBackColor(Rgb colour);

  int Progress() const { return progress_; }
  int Percent() const { return progress_; }  // range 0..100: P equals Progress
  Rgb ForeColor() const { return fore_; }
  Rgb BackColor() const { return back_; }

  // Length of the bar inside the border, in pixels.
  int BarLength(int innerWidth) const;

  // "45%".
  std::string Text() const;

 private:
  int progress_ = 0;
  Rgb fore_ = kBlack;
  Rgb back_ = kWhite;
};

// The text is drawn in the inverse of whatever lies beneath each pixel.
inline Rgb Inverse(Rgb c) {
  return {static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
          static_cast<std::uint8_t>(255 - c.b)};
}

}  // namespace pirkamero
