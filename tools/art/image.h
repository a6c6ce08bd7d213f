// A plain RGBA picture that the writers turn into files.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Image {
  Image(int width, int height) : width(width), height(height), pixels(width * height) {}
  Rgba& at(int x, int y) { return pixels[y * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[y * width + x]; }

  int width;
  int height;
  std::vector<Rgba> pixels;  // top row first
};

}  // namespace art
