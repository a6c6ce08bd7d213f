// What a screen reader gets from the windows beyond Qt's own: the gauges as
// progress bars with their percentage, the sliders' values in what they
// set, and the client area's hidden labels left out of the tree.
#pragma once

#include <QMetaType>
#include <QString>

class QSlider;
class QWidget;

namespace pirkamero::linux {

// Makes Qt ask this module first for the gauges', sliders' and client
// area's accessible interfaces. Call once, after the application object.
void InstallAccessibility();

// What a slider's position means to a listener: the value it sets and the
// text of that value ("1000 ms").
struct SliderMeaning {
  double (*value)(int position);
  int (*position)(double value);
  QString (*text)(int position);
};
void SetSliderMeaning(QSlider* slider, SliderMeaning meaning);

// Tells a listener that the widget's value changed (a gauge's percentage);
// costs nothing while no assistive technology listens.
void ValueChanged(QWidget* widget, double value);

}  // namespace pirkamero::linux

Q_DECLARE_METATYPE(pirkamero::linux::SliderMeaning)
