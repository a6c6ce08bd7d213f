// The percentage gauge: a bordered bar with its value written across it in
// the inverse of whatever lies beneath each letter.
#pragma once

#include <QImage>
#include <QWidget>

#include "gauge_model.h"

namespace pirkamero::linux {

class Gauge : public QWidget {
  Q_OBJECT

 public:
  explicit Gauge(QWidget* parent = nullptr);

  // Each repaints only when the picture changes.
  void SetProgress(int value);
  void SetForeColor(Rgb colour);
  int Progress() const { return model_.Progress(); }
  Rgb ForeColor() const { return model_.ForeColor(); }

  // The picture as it is painted, for a look at its pixels; on a dense
  // screen drawn at its pixel ratio, so the text stays sharp.
  QImage Render(qreal pixelRatio = 1.0) const;
  // Paint events handled so far.
  int PaintCount() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  GaugeModel model_;
  int paints_ = 0;
};

}  // namespace pirkamero::linux
