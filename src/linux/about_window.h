// The About window TForm2: pictures, title, version, author and an OK.
// Made when first asked for, its contents at the first showing, and kept
// with the main window; the main window is disabled while it is shown.
#pragma once

#include <QWidget>

class QPushButton;
class QLabel;

namespace pirkamero::linux {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // `form1` is enabled again when this window closes.
  explicit TForm2(QWidget* form1);

  void ShowAbout();
  void Button1Click();

  // Where an earlier About window was left, inside its frame: shown there,
  // not centred.
  void PlaceAt(QPoint at);
  bool Placed() const { return placed_; }

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose

 private:
  void BuildContent();

  QWidget* form1_;
  bool built_ = false;
  bool placed_ = false;

  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Image2 = nullptr;
};

}  // namespace pirkamero::linux
