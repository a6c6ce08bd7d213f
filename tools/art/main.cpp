// Draws the program's icons and pictures into the given folder, and the
// launcher icon as chip-N.png at each size N given after it.
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "icons.h"
#include "pictures.h"
#include "writers.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: pirkamero_art OUTPUT_DIR [SIZE...]\n";
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  try {
    struct Level {
      const char* name;
      art::Rgba colour;
    };
    const Level levels[] = {
        {"green", {0, 255, 0, 255}}, {"yellow", {255, 255, 0, 255}}, {"red", {255, 0, 0, 255}}};
    for (const auto& level : levels) {
      const art::Image pie = art::DrawPie(level.colour);
      art::WriteFile(dir + level.name + ".ico", art::EncodeLevelIcon(level.colour));
      art::WriteFile(dir + level.name + ".png", art::EncodePng(pie));
      // The tray sizes panels ask for, each drawn at its size.
      for (const int size : {16, 22, 24, 48, 64}) {
        art::WriteFile(dir + level.name + "-" + std::to_string(size) + ".png",
                       art::EncodePng(art::DrawPie(level.colour, size)));
      }
    }
    art::WriteFile(dir + "mainicon.ico", art::EncodeMainIcon());
    art::WriteFile(dir + "mainicon.png", art::EncodePng(art::DrawChip(48)));
    art::WriteFile(dir + "modules.bmp", art::EncodeBmp24(art::DrawModules()));
    art::WriteFile(dir + "logo.bmp", art::EncodeBmp24(art::DrawLogo()));
    // For screens at twice the density, drawn at that size.
    art::WriteFile(dir + "modules@2x.png", art::EncodePng(art::DrawModules(2)));
    art::WriteFile(dir + "logo@2x.png", art::EncodePng(art::DrawLogo(2)));
    for (int i = 2; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      if (size < 16 || size > 512) throw std::out_of_range("icon size " + std::string(argv[i]));
      art::WriteFile(dir + "chip-" + std::to_string(size) + ".png",
                     art::EncodePng(art::DrawChip(size)));
    }
  } catch (const std::exception& e) {
    std::cerr << "pirkamero_art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
