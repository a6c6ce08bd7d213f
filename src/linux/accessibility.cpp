/*
 * Answers a screen reader's questions about gauges, sliders and the client area with interfaces
 * built by Factory, which Qt consults once InstallAccessibility has registered it. A slider gets
 * one only if SetSliderMeaning has stored its conversion functions as a property on it; Factory
 * copies them into the interface. The interfaces read the live widget at each call and keep no
 * value of their own, while ValueChanged pushes a change out to the listener.
 */
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QSlider>
#include <QVariant>

#include "gauge.h"

namespace pirkamero::linux {
namespace {

constexpr char kMeaningProperty[] = "pirkameroSliderMeaning";

// A gauge reads as a progress bar: its name, and its percentage as value.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit GaugeAccessible(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

  // Qt reaches the value methods only through this cast. The result is a void*, so the static_cast
  // is needed to make it point at the QAccessibleValueInterface part and not at the start of the
  // object.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(GaugeOf()->Progress()) + "%";
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return GaugeOf()->Progress(); }
  void setCurrentValue(const QVariant&) override {}  // shown, not set
  QVariant maximumValue() const override { return 100; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  const Gauge* GaugeOf() const { return static_cast<const Gauge*>(object()); }
};

// A slider whose value reads as what it sets (the interval in ms), not as
// the thumb's position.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  SliderAccessible(QSlider* slider, SliderMeaning meaning)
      : QAccessibleWidget(slider, QAccessible::Slider), meaning_(meaning) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return meaning_.text(Slider()->value());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return meaning_.value(Slider()->value()); }
  // setValue() keeps the position within the slider's range, whatever value was asked for.
  void setCurrentValue(const QVariant& value) override {
    Slider()->setValue(meaning_.position(value.toDouble()));
  }
  // A meaning may fall as the position rises, so both ends are compared: if the minimum position
  // meant 1000 and the maximum 100, this gives 1000 and minimumValue() gives 100.
  QVariant maximumValue() const override {
    return std::max(meaning_.value(Slider()->minimum()), meaning_.value(Slider()->maximum()));
  }
  QVariant minimumValue() const override {
    return std::min(meaning_.value(Slider()->minimum()), meaning_.value(Slider()->maximum()));
  }
  // Measured between the first two positions; std::abs keeps it from going negative for a falling
  // meaning.
  QVariant minimumStepSize() const override {
    return std::abs(meaning_.value(Slider()->minimum() + 1) - meaning_.value(Slider()->minimum()));
  }

 private:
  QSlider* Slider() const { return static_cast<QSlider*>(object()); }
  SliderMeaning meaning_;
};

// The window's surface: its children as Qt lists them, less the hidden
// ones (the warning label while there is no warning).
class ClientAccessible : public QAccessibleWidget {
 public:
  explicit ClientAccessible(QWidget* client) : QAccessibleWidget(client, QAccessible::Client) {}

  int childCount() const override { return int(Shown().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = Shown();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return int(Shown().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  // childCount(), child() and indexOfChild() all count through this list, so their indexes agree:
  // with the second of three children hidden, the third has index 1. A child that is a window of
  // its own is no part of the surface.
  QList<QWidget*> Shown() const {
    QList<QWidget*> shown;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w != nullptr && !w->isWindow() && !w->isHidden()) shown << w;
    }
    return shown;
  }
};

// Returning nullptr leaves the object to Qt's own interfaces, as for a slider without a stored
// meaning. The client area is recognised only by its object name, "client".
QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* gauge = qobject_cast<Gauge*>(object)) return new GaugeAccessible(gauge);
  if (auto* slider = qobject_cast<QSlider*>(object)) {
    const QVariant meaning = slider->property(kMeaningProperty);
    if (meaning.isValid()) return new SliderAccessible(slider, meaning.value<SliderMeaning>());
  }
  if (object != nullptr && object->isWidgetType() && object->objectName() == "client") {
    return new ClientAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(Factory);
}

void SetSliderMeaning(QSlider* slider, SliderMeaning meaning) {
  slider->setProperty(kMeaningProperty, QVariant::fromValue(meaning));
  if (!QAccessible::isActive()) return;
  // Setting the slider's range and position made Qt answer for it already,
  // with its own interface: that one goes, and the next question gets this.
  QAccessibleInterface* known = QAccessible::queryAccessibleInterface(slider);
  // An interface of this class stays, with the meaning it was built with.
  if (known != nullptr && dynamic_cast<SliderAccessible*>(known) == nullptr) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
  }
}

void ValueChanged(QWidget* widget, double value) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(widget, value);
  QAccessible::updateAccessibility(&event);
}

}  // namespace pirkamero::linux
