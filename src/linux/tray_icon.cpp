#include "tray_icon.h"

#include <QMenu>

namespace pirkamero::linux_edition {
namespace {
constexpr int kHostCheckMs = 2000;
}

TrayIcon::TrayIcon(QMenu* menu, std::function<bool()> hostAvailable, QObject* parent)
    : QObject(parent), hostAvailable_(std::move(hostAvailable)) {
  icon_.setContextMenu(menu);
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    // A single click does nothing; the menu opens by itself on the right button.
    if (r == QSystemTrayIcon::DoubleClick) emit DoubleClicked();
  });
  watch_.setInterval(kHostCheckMs);
  connect(&watch_, &QTimer::timeout, this, &TrayIcon::Check);
}

void TrayIcon::Add() {
  wanted_ = true;
  Check();
  watch_.start();
}

void TrayIcon::Remove() {
  wanted_ = false;
  watch_.stop();
  icon_.hide();
  if (docked_) {
    docked_ = false;
    emit DockedChanged(false);
  }
}

// A tray host can start after the program (log-on) or go away and come back
// (a panel restart); the icon follows it.
void TrayIcon::Check() {
  if (!wanted_) return;
  const bool host = hostAvailable_();
  if (host == docked_) return;
  docked_ = host;
  if (host) {
    icon_.show();
  } else {
    icon_.hide();
  }
  emit DockedChanged(docked_);
}

}  // namespace pirkamero::linux_edition
