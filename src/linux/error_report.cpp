/*
 * Shows a failure in a non-modal message box, held by a QPointer that turns null once the closed
 * box is deleted.
 */
#include "error_report.h"

#include "log_file.h"
#include "qt_text.h"
#include "ui_strings.h"

namespace pirkamero::linux {

ErrorReport::~ErrorReport() {
  delete box_.data();
}

bool ErrorReport::Show(std::string_view caption, std::string_view message) {
  if (IsOpen()) return false;
  // Still set only for a box no longer visible.
  delete box_.data();
  auto* box = new QMessageBox(QMessageBox::Critical, Q(caption), Q(ErrorReportText(message)));
  box->addButton(Q(text::kOk), QMessageBox::AcceptRole);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box_ = box;
  box->show();
  return true;
}

}  // namespace pirkamero::linux
