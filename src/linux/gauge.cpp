#include "gauge.h"

#include <QPainter>

#include "accessibility.h"

namespace pirkamero::linux {
namespace {

QColor ToQColor(Rgb c) {
  return QColor(c.r, c.g, c.b);
}

}  // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
  // No focus and no mouse handling of its own: a right-click goes on to the
  // window, which opens its menu.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Gauge::SetProgress(int value) {
  const int before = model_.Progress();
  if (model_.SetProgress(value)) update();
  // A screen reader hears a new percentage, not every tick.
  if (model_.Progress() != before) ValueChanged(this, model_.Progress());
}

void Gauge::SetForeColor(Rgb colour) {
  if (model_.SetForeColor(colour)) update();
}

QImage Gauge::Render(qreal pixelRatio) const {
  QImage image(size() * pixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(pixelRatio);
  QPainter p(&image);
  const QRect all = rect();
  p.fillRect(all, Qt::black);  // the one-pixel border
  const QRect inner = all.adjusted(1, 1, -1, -1);
  p.fillRect(inner, ToQColor(model_.BackColor()));
  const QRect bar(inner.left(), inner.top(), model_.BarLength(inner.width()), inner.height());
  if (bar.width() > 0) p.fillRect(bar, ToQColor(model_.ForeColor()));

  // The text twice, each time clipped to one colour and drawn in its inverse.
  const QString text = QString::fromStdString(model_.Text());
  QFont plain = font();
  // Whole pixels, so every pixel of a letter is exactly the inverse colour.
  plain.setStyleStrategy(QFont::NoAntialias);
  p.setFont(plain);
  const QRect rest(bar.right() + 1, inner.top(), inner.right() - bar.right(), inner.height());
  p.setClipRect(bar);
  p.setPen(ToQColor(Inverse(model_.ForeColor())));
  if (bar.width() > 0) p.drawText(inner, Qt::AlignCenter, text);
  p.setClipRect(rest);
  p.setPen(ToQColor(Inverse(model_.BackColor())));
  if (rest.width() > 0) p.drawText(inner, Qt::AlignCenter, text);
  return image;
}

void Gauge::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter(this).drawImage(0, 0, Render(devicePixelRatioF()));
}

}  // namespace pirkamero::linux
