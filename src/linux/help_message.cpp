#include "help_message.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qt_text.h"
#include "screen_place.h"
#include "ui_strings.h"

namespace pirkamero::linux {

void ShowHelpMessage(QWidget* owner) {
  QString message = Q(text::kHelpText);
  message.replace('\r', '\n');
  QMessageBox box(QMessageBox::Information, Q(text::kHelpCaption), message, QMessageBox::NoButton,
                  owner);
  QPushButton* ok = box.addButton(Q(text::kOk), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  // Blocks the owner only: the timer and the tray icon go on.
  box.setWindowModality(Qt::WindowModal);
  // Centred on the screen, not over the owner: placed once it is shown and
  // has its size.
  const auto centre = [&box] { CentreOnItsScreen(box, Centring::WholeScreen); };
  QTimer::singleShot(0, &box, centre);
  QTimer::singleShot(250, &box, centre);  // again once the frame is known
  box.exec();
}

}  // namespace pirkamero::linux
