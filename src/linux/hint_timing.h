// The check boxes' hints: shown once the pointer has rested 500 ms on the
// box, gone 2500 ms later (Qt's own timings are 700 ms and several seconds).
#pragma once

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QWidget>

namespace pirkamero::linux {

inline constexpr int kHintDelayMs = 500;
inline constexpr int kHintShownMs = 2500;

// Qt reads the wait before a hint from the style of the widget under the
// pointer, so only the widgets given this style change; the rest of the
// look comes from the application's own style.
class HintTimingStyle : public QProxyStyle {
 public:
  HintTimingStyle() : QProxyStyle(QApplication::style()->name()) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

inline void SetHint(QWidget* widget, const QString& text, QStyle* timing) {
  widget->setToolTip(text);
  widget->setToolTipDuration(kHintShownMs);
  widget->setStyle(timing);
}

}  // namespace pirkamero::linux
