#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace art {
namespace {

constexpr Rgba kTransparent{0, 0, 0, 0};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

struct Point {
  double x, y;
};

bool Inside(const std::vector<Point>& polygon, Point p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// Paints a shape given as "is this point inside", 4 x 4 samples a pixel,
// over what is already there. The shape is given in units of `scale` pixels.
void Fill(Image& image, Rgba colour, const std::function<bool(Point)>& inside, double scale = 1) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside({(x + (sx + 0.5) / 4) / scale, (y + (sy + 0.5) / 4) / scale})) ++hits;
      if (hits == 0) continue;
      Rgba& dst = image.at(x, y);
      const double cover = hits / 16.0 * colour.a / 255.0;
      const double keep = 1.0 - cover;
      const double alpha = cover + dst.a / 255.0 * keep;
      auto mix = [&](std::uint8_t src, std::uint8_t under) {
        if (alpha <= 0) return std::uint8_t{0};
        return static_cast<std::uint8_t>(
            std::lround((src * cover + under * (dst.a / 255.0) * keep) / alpha));
      };
      dst = {mix(colour.r, dst.r), mix(colour.g, dst.g), mix(colour.b, dst.b),
             static_cast<std::uint8_t>(std::lround(alpha * 255))};
    }
  }
}

void FillPolygon(Image& image, Rgba colour, std::vector<Point> polygon, double scale = 1) {
  const auto inside = [&](Point p) { return Inside(polygon, p); };
  Fill(image, colour, inside, scale);
}

void FillRect(Image& image, Rgba colour, double x0, double y0, double x1, double y1,
              double scale = 1) {
  FillPolygon(image, colour, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, scale);
}

void FillCircle(Image& image, Rgba colour, double cx, double cy, double r, double scale = 1) {
  const auto inside = [&](Point p) { return std::hypot(p.x - cx, p.y - cy) <= r; };
  Fill(image, colour, inside, scale);
}

Rgba Lerp(Rgba a, Rgba b, double t) {
  auto m = [t](std::uint8_t u, std::uint8_t v) {
    return static_cast<std::uint8_t>(std::lround(u + (v - u) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

Image DrawPie(Rgba levelColour, int size) {
  Image image(size, size);
  // Drawn on the 32-pixel design at this size: the outline and the radii
  // keep their share of the disc, but never get thinner than a pixel.
  const double s = size / 32.0;
  const double c = size / 2.0;
  const double line = std::max(1.0, s);
  // Angles in degrees, counter-clockwise from 3 o'clock: 12 o'clock is 90,
  // 8 o'clock is 210.
  const double radii[] = {90.0, 210.0};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - c;
      const double dy = c - (y + 0.5);
      const double r = std::hypot(dx, dy);
      Rgba colour = kTransparent;
      if (r <= c) {
        colour = r > c - line ? kBlack : levelColour;
        double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        if (angle < 0) angle += 360.0;
        if (colour != kBlack && angle >= 90.0 && angle <= 210.0) colour = kWhite;
        for (const double radius : radii) {
          const double ux = std::cos(radius * std::numbers::pi / 180.0);
          const double uy = std::sin(radius * std::numbers::pi / 180.0);
          const double along = dx * ux + dy * uy;
          const double across = std::fabs(dx * uy - dy * ux);
          if (along > -line / 2 && across < line / 2) colour = kBlack;
        }
      }
      image.at(x, y) = colour;
    }
  }
  return image;
}

namespace {

// One pin hanging from `top` (s units to a pixel): a shadow and a lit face,
// leaning with the edge it hangs from (down to the left on the front edge,
// down to the right on the side edge).
void DrawPin(Image& image, Point top, double s, bool fallsRight) {
  struct Face {
    Rgba colour;
    double half, deepTop, shallowTop, longEnd, shortEnd;
  };
  const Face faces[] = {{{96, 96, 96, 255}, 1.2, 2, 1.5, 11.5, 11},
                        {{200, 200, 200, 255}, 0.8, 2, 1.7, 10.8, 10.5}};
  for (const Face& f : faces) {
    double leftTop = f.deepTop, rightTop = f.shallowTop;
    double leftEnd = f.longEnd, rightEnd = f.shortEnd;
    if (fallsRight) {
      std::swap(leftTop, rightTop);
      std::swap(leftEnd, rightEnd);
    }
    FillPolygon(image, f.colour,
                {{top.x - f.half * s, top.y + leftTop * s},
                 {top.x + f.half * s, top.y + rightTop * s},
                 {top.x + f.half * s, top.y + rightEnd * s},
                 {top.x - f.half * s, top.y + leftEnd * s}});
  }
}

}  // namespace

Image DrawChip(int size) {
  Image image(size, size);
  const double s = size / 48.0;  // drawn on a 48-unit grid
  auto P = [s](double x, double y) { return Point{x * s, y * s}; };
  // The chip body seen from above and to the left: a parallelogram top,
  // a darker front face and a darker right face.
  const Point a = P(4, 20), b = P(30, 10), c = P(44, 22), d = P(18, 33);
  const double depth = 5;
  const Point d2 = P(18, 33 + depth), c2 = P(44, 22 + depth), a2 = P(4, 20 + depth);
  // Pins along the two lower edges, under the body.
  const int pins = 5;
  for (int i = 0; i < pins; ++i) {
    const double t = (i + 0.6) / (pins + 0.2);
    DrawPin(image, {a.x + (d.x - a.x) * t, a.y + (d.y - a.y) * t}, s, false);
    DrawPin(image, {d.x + (c.x - d.x) * t, d.y + (c.y - d.y) * t}, s, true);
  }
  FillPolygon(image, {88, 88, 92, 255}, {a, d, d2, a2});
  FillPolygon(image, {64, 64, 68, 255}, {d, c, c2, d2});
  FillPolygon(image, {150, 150, 156, 255}, {a, b, c, d});
  // A notch and a small dot mark the first pin, as on real chips.
  FillCircle(image, {110, 110, 116, 255}, 12 * s, 21.5 * s, 2.0 * s);
  FillPolygon(image, {176, 176, 182, 255}, {P(7, 20), P(30, 11.5), P(31.5, 12.5), P(8.5, 21)});
  return image;
}

Image DrawModules(int scale) {
  const double k = scale;
  Image image(120 * scale, 260 * scale);
  for (auto& p : image.pixels) p = kBlack;
  const Rgba board{0, 110, 50, 255};
  const Rgba boardLight{40, 160, 80, 255};
  const Rgba chip{24, 24, 28, 255};
  const Rgba chipTop{60, 60, 66, 255};
  const Rgba gold{212, 170, 40, 255};
  // Three modules standing side by side, each leaning a little, the front
  // one lowest.
  for (int m = 0; m < 3; ++m) {
    const double x0 = 8 + m * 36, y0 = 16 + m * 10;
    const double w = 30, h = 224;
    const double lean = 6;
    FillPolygon(image, board,
                {{x0 + lean, y0}, {x0 + w + lean, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}, k);
    FillPolygon(image, boardLight,
                {{x0 + lean, y0}, {x0 + lean + 2, y0}, {x0 + 2, y0 + h}, {x0, y0 + h}}, k);
    // Memory chips in a column.
    for (int c = 0; c < 8; ++c) {
      const double cy = y0 + 12 + c * 24;
      const double shift = lean * (1.0 - (cy - y0) / h);
      FillRect(image, chip, x0 + 5 + shift, cy, x0 + 25 + shift, cy + 16, k);
      FillRect(image, chipTop, x0 + 6 + shift, cy + 1, x0 + 24 + shift, cy + 4, k);
    }
    // Gold contacts along the lower edge.
    for (int g = 0; g < 7; ++g) {
      const double gx = x0 + 2 + g * 4;
      FillRect(image, gold, gx, y0 + h - 10, gx + 2.5, y0 + h - 1, k);
    }
  }
  return image;
}

Image DrawLogo(int scale) {
  const double k = scale;
  const int width = 144 * scale, height = 73 * scale;
  Image image(width, height);
  const Rgba skyTop{40, 90, 200, 255};
  const Rgba skyLow{170, 210, 250, 255};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at(x, y) = Lerp(skyTop, skyLow, y / (72.0 * k));
  // The sun with a soft halo.
  FillCircle(image, {255, 236, 140, 170}, 104, 24, 17, k);
  FillCircle(image, {255, 210, 40, 255}, 104, 24, 12, k);
  // Two ranges of hills and a lake.
  auto hills = [&](Rgba colour, double base, double amplitude, double wave, double phase) {
    Fill(
        image, colour,
        [=](Point p) { return p.y >= base - amplitude * std::sin(p.x / wave + phase); }, k);
  };
  hills({70, 140, 70, 255}, 50, 10, 14, 0.5);
  hills({30, 110, 40, 255}, 60, 6, 9, 2.0);
  FillPolygon(image, {60, 120, 200, 255}, {{20, 66}, {70, 62}, {110, 66}, {70, 71}}, k);
  // A frame, one unit wide.
  for (int x = 0; x < width; ++x)
    for (int t = 0; t < scale; ++t) image.at(x, t) = image.at(x, height - 1 - t) = kBlack;
  for (int y = 0; y < height; ++y)
    for (int t = 0; t < scale; ++t) image.at(t, y) = image.at(width - 1 - t, y) = kBlack;
  return image;
}

}  // namespace art
