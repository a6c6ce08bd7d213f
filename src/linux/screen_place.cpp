#include "screen_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "window_geometry.h"

namespace pirkamero::linux_edition {
namespace {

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

}  // namespace pirkamero::linux_edition
