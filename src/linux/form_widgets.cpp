/*
 * Builds a window's widgets from its table of controls. MakeControl gives each widget its object
 * name, and ChainTabOrder finds the widgets again by those names. The controls must therefore
 * exist under the same parent before their tab order is chained.
 */
#include "form_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <vector>

#include "gauge.h"
#include "qt_text.h"

namespace pirkamero::linux {

QWidget* MakeControl(QWidget* parent, const form::Control& c) {
  QWidget* w = nullptr;
  switch (c.kind) {
    case form::Kind::Label: {
      auto* label = new QLabel(Q(c.text), parent);
      // Left to guess the format, QLabel would render text that looks like HTML as markup.
      label->setTextFormat(Qt::PlainText);
      // Other labels keep QLabel's default alignment, left and vertically centred.
      if (c.fit == form::Fit::Box) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      w = label;
      break;
    }
    case form::Kind::Gauge:
      w = new Gauge(parent);
      break;
    case form::Kind::Slider: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setSingleStep(1);
      slider->setPageStep(2);
      slider->setTickPosition(QSlider::TicksBelow);
      slider->setTickInterval(1);
      w = slider;
      break;
    }
    case form::Kind::Button:
      w = new QPushButton(Q(form::WithAccessKey(c.text, c.key)), parent);
      break;
    case form::Kind::CheckBox:
      w = new QCheckBox(Q(form::WithAccessKey(c.text, c.key)), parent);
      break;
    case form::Kind::Picture:
      w = new QLabel(parent);
      break;
  }
  w->setObjectName(Q(c.name));
  w->setGeometry(Bounds(c.box));
  return w;
}

void MakeControls(QWidget* parent, const form::Window& window) {
  for (const form::Control& c : window.controls) MakeControl(parent, c);
}

void ChainTabOrder(QWidget* parent, const form::Window& window) {
  std::vector<const form::Control*> stops;
  for (const form::Control& c : window.controls) {
    if (c.tab != form::kNoTabStop) stops.push_back(&c);
  }
  std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tab < b->tab; });
  // Links neighbours in sorted order: tabs 2, 0, 1 become 0, 1, 2 and give the pairs 0-1 and 1-2.
  // With fewer than two stops nothing is linked.
  for (std::size_t i = 1; i < stops.size(); ++i) {
    QWidget::setTabOrder(parent->findChild<QWidget*>(Q(stops[i - 1]->name)),
                         parent->findChild<QWidget*>(Q(stops[i]->name)));
  }
}

}  // namespace pirkamero::linux
