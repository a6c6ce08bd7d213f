// Building TForm1: the tray menu's items at start, the window at its first
// showing.
#include <QAction>

#include "form.h"
#include "main_view.h"
#include "main_window.h"
#include "qt_text.h"

namespace pirkamero::linux {

// The items live from start: a panel reads them over D-Bus and draws the
// menu itself. The menu widget is only made when it first pops up.
void TForm1::BuildMenu() {
  for (const form::MenuItem& item : form::kPopupMenu1) {
    auto* action = new QAction(Q(form::WithAccessKey(item.text, item.key)), this);
    action->setObjectName(Q(item.name));
    popupItems_.append(action);
    switch (item.command) {
      case form::Command::Logging:
        loggingItem_ = action;
        loggingItem_->setCheckable(true);
        connect(action, &QAction::triggered, this, &TForm1::OnLoggingItemClicked);
        break;
      case form::Command::Show:
        connect(action, &QAction::triggered, this, &TForm1::OnShowClicked);
        break;
      case form::Command::Exit:
        connect(action, &QAction::triggered, this, &TForm1::OnExitClicked);
        break;
      case form::Command::About:
        connect(action, &QAction::triggered, this, &TForm1::OnAboutClicked);
        break;
      case form::Command::Help:
        connect(action, &QAction::triggered, this, &TForm1::OnHelpClicked);
        break;
    }
  }
}

MainView& TForm1::View() {
  if (view_ == nullptr) view_ = new MainView(*this);
  return *view_;
}

}  // namespace pirkamero::linux
