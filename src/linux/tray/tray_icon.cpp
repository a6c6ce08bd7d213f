#include "tray_icon.h"

#include <QCursor>
#include <QDBusConnection>
#include <QSystemTrayIcon>

#include "status_notifier_item.h"

namespace pirkamero::linux {
namespace {
constexpr int kHostCheckMs = 2000;
}

// Qt's QSystemTrayIcon picks StatusNotifierItem or XEmbed once per process,
// at its first look, and never switches; a panel that comes late or
// restarts would then be missed. So the panel's protocol is carried here
// (StatusNotifierItem), and Qt's icon is used for XEmbed only: it is first
// touched while no panel host is registered, which makes Qt settle on
// XEmbed for good.
TrayIcon::TrayIcon(QList<QAction*> items, std::function<bool()> xembedAvailable,
                   bool statusNotifier, QObject* parent)
    : QObject(parent), xembedAvailable_(std::move(xembedAvailable)) {
  if (statusNotifier) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
      item_ = std::make_unique<StatusNotifierItem>(std::move(items), bus);
      connect(item_.get(), &StatusNotifierItem::Activated, this, &TrayIcon::Activated);
      connect(item_.get(), &StatusNotifierItem::ContextMenuAt, this, &TrayIcon::MenuWanted);
      connect(item_.get(), &StatusNotifierItem::ShownChanged, this, &TrayIcon::Check);
    }
  }
  watch_.setInterval(kHostCheckMs);
  connect(&watch_, &QTimer::timeout, this, &TrayIcon::Check);
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::SetIcon(const QIcon& icon) {
  icon_ = icon;
  if (item_) item_->SetIcon(icon);
  if (xembed_) xembed_->setIcon(icon);
}

void TrayIcon::SetTip(const QString& tip) {
  if (tip == tip_) return;
  tip_ = tip;
  if (item_) item_->SetTip(tip);
  if (xembed_) xembed_->setToolTip(tip);
}

void TrayIcon::Add() {
  wanted_ = true;
  if (item_) item_->Start();
  Check();
  watch_.start();
}

void TrayIcon::Remove() {
  wanted_ = false;
  watch_.stop();
  if (item_) item_->Stop();
  ShowXEmbed(false);
  if (docked_) {
    docked_ = false;
    emit DockedChanged(false);
  }
}

// A tray host can start after the program (log-on) or go away and come back
// (a panel restart); the icon follows it.
void TrayIcon::Check() {
  if (!wanted_) return;
  const bool onPanel = item_ && item_->Shown();
  // Where a panel runs, the XEmbed tray is not asked at all, even while the
  // panel has dropped the item and it registers again: see the constructor.
  const bool onXEmbed = !onPanel && !(item_ && item_->PanelRuns()) && xembedAvailable_();
  ShowXEmbed(onXEmbed);
  const bool host = onPanel || onXEmbed;
  if (host == docked_) return;
  docked_ = host;
  emit DockedChanged(docked_);
}

void TrayIcon::ShowXEmbed(bool show) {
  if (!show) {
    if (xembed_) xembed_->hide();
    return;
  }
  if (!xembed_) {
    xembed_ = std::make_unique<QSystemTrayIcon>(icon_);
    xembed_->setToolTip(tip_);
    connect(xembed_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
              // A single click does nothing. The right button's press asks
              // for the menu where the pointer is, as Qt's own context menu
              // would open.
              if (r == QSystemTrayIcon::DoubleClick) emit Activated();
              if (r == QSystemTrayIcon::Context) emit MenuWanted(QCursor::pos());
            });
  }
  if (!xembed_->isVisible()) xembed_->show();
}

}  // namespace pirkamero::linux
