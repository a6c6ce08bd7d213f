/*
 * Shows one error box at a time: a message that comes while it is visible is turned away with
 * false.
 */
#include "error_report_linux.h"

#include "log_file.h"
#include "qt_text.h"
#include "ui_strings.h"

namespace pirkamero::linux {

ErrorReportLinux::~ErrorReportLinux() {
  delete box_.data();
}

bool ErrorReportLinux::Show(std::string_view message) {
  if (Open()) return false;
  // Removes a box that is hidden but not yet deleted.
  delete box_.data();
  auto* box = new QMessageBox(QMessageBox::Critical, Q(title_), Q(ErrorReportText(message)));
  box->addButton(Q(text::kOk), QMessageBox::AcceptRole);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box_ = box;
  box->show();
  return true;
}

}  // namespace pirkamero::linux
