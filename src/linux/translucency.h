// The window's transparency where the platform has no window opacity.
#pragma once

#include <QtGlobal>

class QWidget;

namespace pirkamero::linux {

// Wayland has no window opacity (Qt ignores setWindowOpacity there): the
// window paints itself translucently instead.
bool PaintsTranslucently();

// Draws a widget and all its children at this opacity; opaque, no effect.
void SetOpacity(QWidget* widget, qreal opacity);

}  // namespace pirkamero::linux
