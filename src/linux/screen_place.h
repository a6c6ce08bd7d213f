// Where windows go: centred on their screen, or a kept place checked
// against the screens as they are now.
#pragma once

#include <QRect>

class QWidget;

namespace pirkamero::linux {

// What a window is centred in at its first showing: the screen less its
// panels, or the whole screen.
enum class Centring { Available, WholeScreen };

// `kept` where its centre lies on a screen; otherwise (a monitor unplugged,
// the resolution lowered while the window was hidden) centred on the
// nearest screen, as at a first showing.
QRect OnAScreen(const QRect& kept, Centring centring);

// Moves the window, frame and all, to the centre of its screen's area.
void CentreOnItsScreen(QWidget& window, Centring centring);

}  // namespace pirkamero::linux
