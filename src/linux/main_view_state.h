// What the main window shows, kept by TForm1 while the window does not
// exist (before its first showing and whenever it is hidden): the view
// (MainView) is built from it and follows it at every tick.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "gauge_model.h"
#include "level.h"
#include "settings.h"

namespace pirkamero::linux {

struct MainViewState {
  std::string label1;
  std::string label2;
  std::string label4;
  int gauge1 = 0;
  int gauge2 = 0;
  int gauge3 = 0;
  Rgb gauge1Colour = kBlack;  // the gauge's own until a tick sets it
  bool label7Visible = false;
  Level iconLevel = Level::Green;
  QString caption;  // the latest tick's, also the tray tip; empty before one
  int intervalPosition = kIntervalStartPosition;
  int alphaPosition = kAlphaStartPosition;
  std::uint8_t alpha = 255;
  bool checkBox2 = false;
  LoggingSwitch::Checks logging;
  bool shownOnce = false;
  // Where the window was when last hidden, inside its frame; none before.
  std::optional<QPoint> position;
  QString focus;  // the control that last had the focus, by name
  std::optional<QPoint> aboutPosition;
};

}  // namespace pirkamero::linux
