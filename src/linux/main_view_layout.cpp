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
#include <cmath>

#include "accessibility.h"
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

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text, QRect bounds) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(name);
  label->setGeometry(bounds);
  label->setTextFormat(Qt::PlainText);
  return label;
}

Gauge* MakeGauge(QWidget* parent, const char* name, QRect bounds) {
  auto* gauge = new Gauge(parent);
  gauge->setObjectName(name);
  gauge->setGeometry(bounds);
  return gauge;
}

QSlider* MakeSlider(QWidget* parent, const char* name, int min, int max, int position,
                    QRect bounds) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  slider->setRange(min, max);
  slider->setValue(position);
  slider->setSingleStep(1);
  slider->setPageStep(2);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setGeometry(bounds);
  return slider;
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
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  Label1 = MakeLabel(client, "Label1", text::kLabel1Layout, {8, 24, 145, kLineHeight});
  Label2 = MakeLabel(client, "Label2", text::kLabel2Layout, {8, 0, 32, kLineHeight});
  Gauge1 = MakeGauge(client, "Gauge1", {8, 40, 273, 25});
  Label4 = MakeLabel(client, "Label4", text::kLabel4Layout, {8, 128, 84, kLineHeight});
  Gauge2 = MakeGauge(client, "Gauge2", {8, 104, 129, 17});
  Gauge3 = MakeGauge(client, "Gauge3", {152, 104, 129, 17});
  Label5 = MakeLabel(client, "Label5", text::kLabel5, {152, 88, 129, kLineHeight});
  Label6 = MakeLabel(client, "Label6", text::kLabel6, {8, 88, 129, kLineHeight});
  Label7 = MakeLabel(client, "Label7", text::kLabel7, {8, 72, 273, 16});
  Label3 = MakeLabel(client, "Label3", text::kLabel3, {8, 176, 54, kLineHeight});
  for (QLabel* label : {Label5, Label6, Label7}) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  Label7->setFont(WindowFont(kWarningPixelSize, true));
  QPalette red = Label7->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Label7->setPalette(red);
  Label7->hide();
  // The gauges are named for the labels that tell what they show.
  Gauge1->setAccessibleName(Q(text::kLabel1Layout));
  Gauge2->setAccessibleName(Label6->text());
  Gauge3->setAccessibleName(Label5->text());

  TrackBar1 = MakeSlider(client, "TrackBar1", kIntervalMinPosition, kIntervalMaxPosition,
                         state.intervalPosition, {0, 144, 289, 33});
  Button1 = new QPushButton(Q(text::kButton1), client);
  Button1->setObjectName("Button1");
  Button1->setGeometry(120, 128, 49, 17);
  Button1->setAutoDefault(true);  // Enter presses it while it has the focus
  TrackBar2 = MakeSlider(client, "TrackBar2", kAlphaMinPosition, kAlphaMaxPosition,
                         state.alphaPosition, {0, 192, 289, 17});
  // Each slider is named by its label; the interval's reads in ms.
  TrackBar1->setAccessibleName(Label4->text());
  SetSliderMeaning(TrackBar1, kIntervalMeaning);
  TrackBar2->setAccessibleName(Label3->text());
  CheckBox1 = new QCheckBox(Q(text::kCheckBox1), client);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(224, 128, 65, 17);
  hintStyle_ = new HintTimingStyle;
  hintStyle_->setParent(this);
  SetHint(CheckBox1, Q(text::kCheckBox1Hint), hintStyle_);
  CheckBox2 = new QCheckBox(Q(text::kCheckBox2), client);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->setGeometry(176, 168, 113, 17);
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

  setTabOrder(TrackBar1, Button1);
  setTabOrder(Button1, TrackBar2);
  setTabOrder(TrackBar2, CheckBox1);
  setTabOrder(CheckBox1, CheckBox2);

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
  helpMenu_ = menuBar()->addMenu(WithAccessKey(text::kMenuHelp));
  helpMenu_->setObjectName("helpMenu");
  aboutItem_ = helpMenu_->addAction(WithAccessKey(text::kMenuAbout));
  aboutItem_->setObjectName("aboutItem");
  helpItem_ = helpMenu_->addAction(WithAccessKey(text::kMenuHelpItem));
  helpItem_->setObjectName("helpItem");
  connect(aboutItem_, &QAction::triggered, this, &MainView::OnAboutClicked);
  connect(helpItem_, &QAction::triggered, this, &MainView::OnHelpClicked);
}

}  // namespace pirkamero::linux
