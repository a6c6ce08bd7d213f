/*
 * Turns four keys into slider actions before the slider sees them, and lets other events pass.
 */
#include "slider_keys.h"

#include <QKeyEvent>
#include <QSlider>

namespace pirkamero::linux {
namespace {

// Sub lowers the slider's value and Add raises it.
QAbstractSlider::SliderAction ActionOfKey(int key) {
  switch (key) {
    case Qt::Key_Up:
      return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Down:
      return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp:
      return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
      return QAbstractSlider::SliderPageStepAdd;
    default:
      return QAbstractSlider::SliderNoAction;
  }
}

}  // namespace

bool SliderKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (auto* slider = qobject_cast<QSlider*>(watched)) {
      const auto action = ActionOfKey(static_cast<QKeyEvent*>(event)->key());
      // False hands the key on to the slider, so the remaining keys keep Qt's own handling.
      if (action == QAbstractSlider::SliderNoAction) return false;
      slider->triggerAction(action);
      // True ends the event here; otherwise the slider would move a second time by its own
      // handling.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pirkamero::linux
