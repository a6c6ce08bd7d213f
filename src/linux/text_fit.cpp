/*
 * Measures the width a control's style leaves for text and shrinks the font until the text fits.
 * TextRoom's result serves as FitFont's room, and the TextFit that comes back holds the numbers
 * FitTrace prints.
 */
#include "text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "window_font.h"

namespace pirkamero::linux {

int TextRoom(const QWidget* control) {
  const auto* button = qobject_cast<const QAbstractButton*>(control);
  if (button == nullptr) return control->width();
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.rect = button->rect();
  if (qobject_cast<const QCheckBox*>(control) != nullptr) {
    return control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control).width();
  }
  if (const auto* push = qobject_cast<const QPushButton*>(control)) {
    // A style may keep extra space for a default button's frame, so the flags must be set before
    // it is asked for the contents.
    if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
  }
  return control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control).width();
}

TextFit FitFont(QWidget* control, const QString& text, int room, int pixelSize, bool bold) {
  TextFit fit{0, room, pixelSize};
  QFont font = WindowFont(pixelSize, bold);
  for (;;) {
    fit.textWidth = QFontMetrics(font).horizontalAdvance(text);
    if (fit.Fits() || fit.pixelSize <= kSmallestPixelSize) break;
    // From 10, a text too wide at 10 and at 9 is measured last at 8 and stays there, even if
    // Fits() is still false.
    font.setPixelSize(--fit.pixelSize);
  }
  // Setting an equal font would only cause needless change events.
  if (control->font() != font) control->setFont(font);
  return fit;
}

QString FitTrace(const QWidget* control, const TextFit& fit) {
  return QString("fit: %1 text=%2 room=%3 size=%4")
      .arg(control->objectName())
      .arg(fit.textWidth)
      .arg(fit.room)
      .arg(fit.pixelSize);
}

}  // namespace pirkamero::linux
