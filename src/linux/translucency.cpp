/*
 * Decides by the platform's name, and dims a widget through a graphics effect that later calls
 * reuse.
 */
#include "translucency.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QWidget>

namespace pirkamero::linux {

bool PaintsTranslucently() {
  return QGuiApplication::platformName().startsWith("wayland");
}

void SetOpacity(QWidget* widget, qreal opacity) {
  if (opacity >= 1.0) {
    // Qt deletes the old effect here, so its pointer is never kept between calls.
    widget->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (effect == nullptr) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

}  // namespace pirkamero::linux
