// TForm1's tray icon and the menu it opens: the menu widget, a click on the
// icon, and what happens while no tray host shows it.
#include <QMenu>

#include "main_window.h"
#include "tray_icon.h"

namespace pirkamero::linux {

QList<QAction*> TForm1::MenuItems() const {
  return popupItems_;
}

QMenu* TForm1::PopupMenu() {
  if (!PopupMenu1) {
    PopupMenu1 = std::make_unique<QMenu>();
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addActions(MenuItems());
  }
  return PopupMenu1.get();
}

void TForm1::IconTray() {
  OnShowClicked();
}

// With no tray host the window is shown, so the program stays reachable:
// not at once, since a panel that starts late at log-on or restarts comes
// back within seconds, and a window popping up then would be a nuisance.
void TForm1::TrayDockedChanged(bool docked) {
  Trace(docked ? "tray: docked" : "tray: no host");
  if (docked || ending_) {
    trayWait_.stop();
    return;
  }
  if (WindowVisible() || trayWait_.isActive()) return;
  if (ports_.trayWaitMs <= 0) {
    OnShowClicked();
    return;
  }
  trayWait_.start();
}

void TForm1::TrayWaitEnded() {
  if (!tray_->Docked() && !WindowVisible()) OnShowClicked();
}

}  // namespace pirkamero::linux
