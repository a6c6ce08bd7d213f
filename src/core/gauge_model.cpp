/*
 * Keeps the gauge state; a setter reports false when the value is unchanged, sparing a repaint.
 */
#include "gauge_model.h"

namespace pirkamero {

bool GaugeModel::SetProgress(int value) {
  const int clamped = value < 0 ? 0 : (value > 100 ? 100 : value);
  // Compared after clamping: at 100, a new 130 returns false.
  if (clamped == progress_) return false;
  progress_ = clamped;
  return true;
}

bool GaugeModel::SetForeColor(Rgb colour) {
  if (colour == fore_) return false;
  fore_ = colour;
  return true;
}

bool GaugeModel::SetBackColor(Rgb colour) {
  if (colour == back_) return false;
  back_ = colour;
  return true;
}

int GaugeModel::BarLength(int innerWidth) const {
  if (innerWidth <= 0) return 0;
  // Rounds down: 45% of 150 pixels is 67.
  return innerWidth * progress_ / 100;
}

std::string GaugeModel::Text() const {
  return std::to_string(progress_) + "%";
}

}  // namespace pirkamero
