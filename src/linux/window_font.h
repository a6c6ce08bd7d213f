// The windows' font: "MS Sans Serif" where it exists, otherwise a sans-serif
// face of about its width, at the given character height in pixels.
#pragma once

#include <QFont>

namespace pirkamero::linux {

inline QFont WindowFont(int pixelSize, bool bold = false) {
  QFont f;
  f.setFamilies(
      {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

}  // namespace pirkamero::linux
