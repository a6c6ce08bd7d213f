// What the main window's tests read of it: the texts, gauges and menu items
// by name, and the message boxes open now.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include "gauge.h"
#include "level.h"
#include "main_view.h"
#include "main_window.h"

Q_DECLARE_METATYPE(pirkamero::Rgb)

namespace pirkamero::testing {

inline QString Text(linux::MainView& form, const char* label) {
  return form.findChild<QLabel*>(label)->text();
}
inline linux::Gauge* GaugeOf(linux::MainView& form, const char* name) {
  return form.findChild<linux::Gauge*>(name);
}
inline QAction* ActionOf(linux::TForm1& controller, const char* name) {
  return controller.findChild<QAction*>(name);
}
inline QList<QMessageBox*> OpenBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
      boxes << box;
    }
  }
  return boxes;
}
inline void CloseBoxes() {
  for (QMessageBox* box : OpenBoxes()) box->close();
  QApplication::processEvents();
}

}  // namespace pirkamero::testing
