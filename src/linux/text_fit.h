// Texts that fit their controls whatever fonts and style the desktop brings:
// a text too wide for its room is drawn a pixel smaller at a time.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace pirkamero::linux {

// Below this a text is no longer readable; there it is cut instead.
constexpr int kSmallestPixelSize = 8;

struct TextFit {
  int textWidth = 0;  // at the chosen size
  int room = 0;
  int pixelSize = 0;
  bool Fits() const { return textWidth <= room; }
};

// The width a control leaves its text: a check box's or a button's contents
// as its style draws them, a label's whole width.
int TextRoom(const QWidget* control);

// Gives the control the window's font at the largest size, from pixelSize
// down, at which its text fits the room.
TextFit FitFont(QWidget* control, const QString& text, int room, int pixelSize, bool bold = false);

// "fit: Name text=W room=R size=P" for the program's trace.
QString FitTrace(const QWidget* control, const TextFit& fit);

}  // namespace pirkamero::linux
