/*
 * Turns Qt's rectangles into edge-based ones for OnAWorkArea and CentredIn, and turns their
 * answers back into Qt's terms.
 */
#include "screen_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "window_geometry.h"

namespace pirkamero::linux {
namespace {

// Right and bottom lie one past the last pixel: left 0 and width 1920 give 1920, where
// QRect::right() would give 1919.
Rect ToRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

QRect OnAScreen(const QRect& kept, Centring centring) {
  std::vector<Rect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(
        ToRect(centring == Centring::Available ? screen->availableGeometry() : screen->geometry()));
  }
  const Rect place = OnAWorkArea(ToRect(kept), areas);
  return {place.left, place.top, place.Width(), place.Height()};
}

void CentreOnItsScreen(QWidget& window, Centring centring) {
  const QScreen* screen = window.screen();
  const QRect area =
      centring == Centring::Available ? screen->availableGeometry() : screen->geometry();
  // The size includes the frame because move() places the frame's corner, not the contents'.
  const QSize outer = window.frameGeometry().size();
  const Rect r = CentredIn(ToRect(area), outer.width(), outer.height());
  window.move(r.left, r.top);
}

}  // namespace pirkamero::linux
