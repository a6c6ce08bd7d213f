// MainView, the main window's contents: the figures, the gauges, the
// settings controls and the Help menu. Built by its controller (TForm1) at
// its first showing, it shows the controller's state and forwards the
// user's actions to it; once hidden it is released and built again at the
// next showing.
#pragma once

#include <QMainWindow>
#include <optional>
#include <string>

#include "level.h"
#include "text_fit.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QScreen;
class QSlider;

namespace pirkamero::linux {

class Gauge;
class TForm1;

class MainView : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainView(TForm1& controller);
  ~MainView() override;

  // What the controller's state shows, applied again when it changes.
  void ShowFigures();  // Label1, Label2, the gauges and Label7
  void ShowIcon();     // the level's
  void ShowCaption();
  void ShowInterval();  // Label4
  void ShowLogging();   // CheckBox1 (the menu item is the controller's)
  void ShowCheckBox2();

  // Shows the window: centred the first time, then where it was left.
  void ShowWindow(bool first);
  void AllowMinimizeWithoutTray();
  // The name of the control that last had the focus.
  QString FocusName() const;

  // Handlers, named after their control and event.
  void TrackBar1Change();
  void TrackBar2Change();
  void CheckBox1Click();
  void CheckBox2Click();
  void Button1Click();
  void OnHelpClicked();   // the controller's
  void OnAboutClicked();  // the controller's

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose
  void showEvent(QShowEvent* event) override;
  // Traces the hints.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kFontPixelSize = 11;
  static constexpr int kWarningPixelSize = 13;

  // Building (main_view_layout.cpp): the client area and its controls,
  // then the menu bar.
  QWidget* BuildControls();
  void BuildMenu();

  void ShowAlpha();
  // A shown window whose middle no screen shows any more (the screen made
  // smaller, a monitor unplugged) comes back onto one.
  void FollowScreens();
  void WatchScreen(QScreen* screen);
  void KeepOnAScreen();
  void SetAutoSizedText(QLabel* label, const std::string& text);
  TextFit FitToText(QLabel* label);
  void FitTexts();

  TForm1& controller_;
  QStyle* hintStyle_ = nullptr;  // the hints' timing, owned by the window
  std::optional<Level> windowIconLevel_;
  std::uint8_t alpha_ = 255;

  // Controls, in layout order.
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  Gauge* Gauge1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QLabel* Label4 = nullptr;
  Gauge* Gauge2 = nullptr;
  Gauge* Gauge3 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* Button1 = nullptr;
  QSlider* TrackBar2 = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
};

}  // namespace pirkamero::linux
