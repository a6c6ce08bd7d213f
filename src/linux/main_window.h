// The main window TForm1: the figures, the gauges, the settings controls,
// both menus, the refresh timer and the tray icon.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "autostart.h"
#include "error_report.h"
#include "main_window_ports.h"
#include "monitor.h"
#include "settings.h"
#include "text_fit.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;

namespace pirkamero::linux_edition {

class Gauge;
class TForm2;
class TrayIcon;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(MainWindowPorts ports, QWidget* parent = nullptr);
  ~TForm1() override;

  // The About window, created after this one.
  void SetAboutWindow(TForm2* form2) { form2_ = form2; }

  // Handlers, named after their control and event.
  void timer1timer();
  void TrackBar1Change();
  void TrackBar2Change();
  void CheckBox1Click();
  void OnLoggingItemClicked();
  void Button1Click();
  void OnHelpClicked();
  void OnAboutClicked();
  void CheckBox2Click();
  void OnShowClicked();
  void OnExitClicked();
  void IconTray();  // the tray icon was double-clicked, or clicked on a panel

  const std::string& ApplicationTitle() const { return title_; }
  const ErrorReport& Errors() const { return errors_; }
  TrayIcon& Tray() { return *tray_; }
  QMenu* PopupMenu() const { return PopupMenu1; }
  std::uint8_t Alpha() const { return alpha_; }

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose
  void showEvent(QShowEvent* event) override;
  // Traces the hints; turns the sliders' Up, Down, Page Up and Page Down.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls(QWidget* client);
  bool SliderKey(QSlider* slider, int key);
  void BuildMenus();
  void FormCreate();
  void FormDestroy();
  void ApplyLogging(const LoggingSwitch::View& view);
  void ShowIconOfLevel(Level level);
  void ShowCaption();
  void Report(const std::string& message);
  void SetAutoSizedText(QLabel* label, const std::string& text);
  TextFit FitToText(QLabel* label);
  void FitTexts();
  void AllowMinimizeWithoutTray();
  void TrayDockedChanged(bool docked);
  void TrayWaitEnded();
  void Trace(const std::string& line) const;
  void TraceCheckBox2() const;

  MainWindowPorts ports_;
  QStyle* hintStyle_ = nullptr;  // the hints' timing, owned by the window
  Monitor monitor_;
  LoggingSwitch logging_;
  Autostart autostart_;
  ErrorReport errors_;
  std::string title_;
  QString caption_;  // the latest tick's, also the tray tip
  std::optional<Level> windowIconLevel_;
  std::optional<Level> trayIconLevel_;
  std::uint8_t alpha_ = 255;
  bool shownOnce_ = false;
  // Runs while no tray host shows the icon and the window is hidden; at its
  // end the window is shown, the only way left to reach the program.
  QTimer trayWait_;
  TForm2* form2_ = nullptr;
  std::unique_ptr<QMenu> popupOwner_;

  // Controls, in layout order.
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  Gauge* Gauge1 = nullptr;
  QTimer* Timer1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QLabel* Label4 = nullptr;
  Gauge* Gauge2 = nullptr;
  Gauge* Gauge3 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* Button1 = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* aboutItem_ = nullptr;
  QAction* helpItem_ = nullptr;
  QSlider* TrackBar2 = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* showItem_ = nullptr;
  QAction* exitItem_ = nullptr;
  QAction* loggingItem_ = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  TrayIcon* tray_ = nullptr;
};

}  // namespace pirkamero::linux_edition
