// The sliders' Up, Down, Page Up and Page Down as on a Windows slider: Up
// and Page Up move the thumb toward the minimum. Qt moves it the other way;
// Left, Right, Home and End already agree.
#pragma once

#include <QObject>

namespace pirkamero::linux {

// An event filter for the sliders it is installed on.
class SliderKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pirkamero::linux
