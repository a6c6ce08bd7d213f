// Building the main window's contents: the client area, its controls in
// their places, and the menu bar.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <vector>

#include "accessibility.h"
#include "form.h"
#include "form_widgets.h"
#include "gauge.h"
#include "hint_timing.h"
#include "main_view.h"
#include "main_window.h"
#include "qt_text.h"
#include "slider_keys.h"
#include "ui_strings.h"
#include "window_font.h"

namespace pirkamero::linux {
namespace {

// The window's own surface: a right-click anywhere on it, also over a label,
// a gauge or a control without a menu of its own, opens the popup menu.
class ClientArea : public QWidget {
 public:
  ClientArea(QWidget* parent, TForm1& controller) : QWidget(parent), controller_(controller) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    // From the keyboard (menu key, Shift+F10) at the client area's corner.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(QPoint(0, 0));
    controller_.PopupMenu()->popup(at);
    event->accept();
  }

 private:
  TForm1& controller_;
};

void SetRange(QSlider* slider, int min, int max, int position) {
  slider->setRange(min, max);
  slider->setValue(position);
}

// The interval slider to a screen reader: the interval it sets, in ms.
const SliderMeaning kIntervalMeaning{
    [](int position) { return double(IntervalForPosition(position)); },
    [](double ms) {
      const auto off = [ms](int p) { return std::abs(double(IntervalForPosition(p)) - ms); };
      int best = kIntervalMinPosition;
      for (int p = kIntervalMinPosition; p <= kIntervalMaxPosition; ++p) {
        if (off(p) < off(best)) best = p;
      }
      return best;
    },
    [](int position) { return QString::number(IntervalForPosition(position)) + " ms"; }};

}  // namespace

QWidget* MainView::BuildControls() {
  const MainViewState& state = controller_.State();
  auto* client = new ClientArea(this, controller_);
  client->setObjectName("client");
  client->setFixedSize(form::kForm1.client.width, form::kForm1.client.height);
  setCentralWidget(client);
  MakeControls(client, form::kForm1);
  const auto find = [client]<class T>(T*& member, const char* name) {
    member = client->findChild<T*>(name);
  };
  find(Label1, "Label1");
  find(Label2, "Label2");
  find(Gauge1, "Gauge1");
  find(Label4, "Label4");
  find(Gauge2, "Gauge2");
  find(Gauge3, "Gauge3");
  find(Label5, "Label5");
  find(Label6, "Label6");
  find(Label7, "Label7");
  find(Label3, "Label3");
  find(TrackBar1, "TrackBar1");
  find(Button1, "Button1");
  find(TrackBar2, "TrackBar2");
  find(CheckBox1, "CheckBox1");
  find(CheckBox2, "CheckBox2");

  Label7->setFont(WindowFont(kWarningPixelSize, true));
  QPalette red = Label7->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Label7->setPalette(red);
  Label7->hide();
  // The gauges are named for the labels that tell what they show.
  Gauge1->setAccessibleName(Q(text::kLabel1Layout));
  Gauge2->setAccessibleName(Label6->text());
  Gauge3->setAccessibleName(Label5->text());

  SetRange(TrackBar1, kIntervalMinPosition, kIntervalMaxPosition, state.intervalPosition);
  Button1->setAutoDefault(true);  // Enter presses it while it has the focus
  SetRange(TrackBar2, kAlphaMinPosition, kAlphaMaxPosition, state.alphaPosition);
  // Each slider is named by its label; the interval's reads in ms.
  TrackBar1->setAccessibleName(Label4->text());
  SetSliderMeaning(TrackBar1, kIntervalMeaning);
  TrackBar2->setAccessibleName(Label3->text());
  hintStyle_ = new HintTimingStyle;
  hintStyle_->setParent(this);
  SetHint(CheckBox1, Q(text::kCheckBox1Hint), hintStyle_);
  SetHint(CheckBox2, Q(text::kCheckBox2HintLinux), hintStyle_);
  CheckBox1->installEventFilter(this);
  CheckBox2->installEventFilter(this);
  TrackBar1->installEventFilter(this);
  TrackBar2->installEventFilter(this);
  auto* sliderKeys = new SliderKeys(this);
  TrackBar1->installEventFilter(sliderKeys);
  TrackBar2->installEventFilter(sliderKeys);

  // Each control covers what lies beneath it, as the window's own surface
  // shows through labels only.
  CheckBox1->setAutoFillBackground(true);
  CheckBox2->setAutoFillBackground(true);

  ChainTabOrder(client, form::kForm1);

  // Bound after the start values are in place, so building fires nothing.
  // Check boxes answer `clicked`, which only the user raises: setting a box
  // from the program does not run its handler again.
  connect(TrackBar1, &QSlider::valueChanged, this, &MainView::TrackBar1Change);
  connect(TrackBar2, &QSlider::valueChanged, this, &MainView::TrackBar2Change);
  connect(Button1, &QPushButton::clicked, this, &MainView::Button1Click);
  connect(CheckBox1, &QCheckBox::clicked, this, &MainView::CheckBox1Click);
  connect(CheckBox2, &QCheckBox::clicked, this, &MainView::CheckBox2Click);
  return client;
}

void MainView::BuildMenu() {
  for (const form::Menu& m : form::kMainMenu1) {
    QMenu* menu = menuBar()->addMenu(Q(form::WithAccessKey(m.text, m.key)));
    menu->setObjectName(Q(m.name));
    for (const form::MenuItem& item : m.items) {
      QAction* action = menu->addAction(Q(form::WithAccessKey(item.text, item.key)));
      action->setObjectName(Q(item.name));
      switch (item.command) {
        case form::Command::About:
          connect(action, &QAction::triggered, this, &MainView::OnAboutClicked);
          break;
        case form::Command::Help:
          connect(action, &QAction::triggered, this, &MainView::OnHelpClicked);
          break;
        default:  // the tray menu's
          break;
      }
    }
  }
}

}  // namespace pirkamero::linux
