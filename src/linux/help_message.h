// The help message of the "Súgó" item.
#pragma once

class QWidget;

namespace pirkamero::linux {

// An information box over `owner`, blocking that window only (the timer
// and the tray icon go on); returns when the user closes it.
void ShowHelpMessage(QWidget* owner);

}  // namespace pirkamero::linux
