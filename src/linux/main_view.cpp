#include "main_view.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <cmath>

#include "about_window.h"
#include "accessibility.h"
#include "gauge.h"
#include "hint_timing.h"
#include "level_icons.h"
#include "main_window.h"
#include "qt_text.h"
#include "screen_place.h"
#include "text_fit.h"
#include "ui_strings.h"
#include "window_font.h"
#include "window_geometry.h"

namespace pirkamero::linux_edition {
namespace {

constexpr int kClientWidth = 289;
constexpr int kClientHeight = 209;
constexpr int kLineHeight = 13;
constexpr int kFontPixelSize = 11;
constexpr int kWarningPixelSize = 13;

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

// Wayland has no window opacity (Qt ignores setWindowOpacity there): the
// window paints itself translucently instead.
bool PaintsTranslucently() {
  return QGuiApplication::platformName().startsWith("wayland");
}

// Draws a widget and all its children at this opacity; opaque, no effect.
void SetOpacity(QWidget* widget, qreal opacity) {
  if (opacity >= 1.0) {
    widget->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (effect == nullptr) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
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

MainView::MainView(TForm1& controller)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      controller_(controller) {
  setObjectName("Form1");
  setWindowTitle(Q(text::kForm1Caption));
  setFont(WindowFont(kFontPixelSize));
  const MainViewState& state = controller_.State();
  move(200, 116);

  auto* client = new ClientArea(this, controller_);
  client->setObjectName("client");
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  BuildControls(client);
  BuildMenu();
  if (PaintsTranslucently()) {
    // Set before the window exists: its surface then has an alpha channel,
    // and the client area and the menu bar paint the window's ground.
    setAttribute(Qt::WA_TranslucentBackground);
    client->setAutoFillBackground(true);
    menuBar()->setAutoFillBackground(true);
  }
  // The client area keeps its size; the frame cannot be dragged larger.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  if (state.position) {
    // Where the last window was, inside its frame: a new window has no frame
    // yet, which a move() would take for nought.
    // A place no screen shows any more comes back onto one.
    layout()->activate();
    setGeometry(OnAScreen(QRect(*state.position, size()), Centring::Available));
  }

  // What the controller kept while there was no window.
  ShowFigures();
  ShowCaption();
  ShowInterval();
  ShowLogging();
  ShowCheckBox2();
  ShowAlpha();
  // The first activation gives the focus to the first control in tab order;
  // later ones to the control that last had it.
  QWidget* focus = state.focus.isEmpty() ? nullptr : client->findChild<QWidget*>(state.focus);
  (focus != nullptr ? focus : TrackBar1)->setFocus();
}

MainView::~MainView() {
  form2_.reset();
  // What the window's pictures left in Qt's shared cache goes with it.
  QPixmapCache::clear();
}

void MainView::BuildControls(QWidget* client) {
  const MainViewState& state = controller_.State();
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

void MainView::ShowFigures() {
  const MainViewState& state = controller_.State();
  if (Label2->text() != Q(state.label2)) SetAutoSizedText(Label2, state.label2);
  Gauge1->SetProgress(state.gauge1);
  Gauge2->SetProgress(state.gauge2);
  Gauge3->SetProgress(state.gauge3);
  Gauge1->SetForeColor(state.gauge1Colour);
  Label7->setVisible(state.label7Visible);
  ShowIconOfLevel(state.iconLevel);
  SetAutoSizedText(Label1, state.label1);
}

void MainView::ShowCaption() {
  const QString& caption = controller_.State().caption;
  if (caption.isEmpty()) return;  // no tick has set one yet
  // Once the window has been on screen it has an X window, and each new
  // caption costs two property changes and the events they send back, five
  // times a second at the fastest. Nobody sees a hidden window's caption, so
  // there it waits for the next showing; before the first one it costs
  // nothing and is set at once.
  if (isVisible() || !testAttribute(Qt::WA_WState_Created)) setWindowTitle(caption);
}

void MainView::ShowInterval() {
  SetAutoSizedText(Label4, controller_.State().label4);
  TrackBar1->setAccessibleName(Label4->text());
}

void MainView::ShowLogging() {
  const QSignalBlocker quiet(CheckBox1);
  CheckBox1->setChecked(controller_.State().logging.boxChecked);
}

void MainView::ShowCheckBox2() {
  const QSignalBlocker quiet(CheckBox2);
  CheckBox2->setChecked(controller_.State().checkBox2);
}

void MainView::ShowAlpha() {
  const std::uint8_t alpha = controller_.State().alpha;
  if (alpha == alpha_) return;
  alpha_ = alpha;
  if (testAttribute(Qt::WA_TranslucentBackground)) {
    for (QWidget* part : {centralWidget(), static_cast<QWidget*>(menuBar())}) {
      SetOpacity(part, alpha / 255.0);
    }
  } else {
    setWindowOpacity(alpha / 255.0);
  }
}

void MainView::ShowIconOfLevel(Level level) {
  // Setting the same picture again would only make the window manager redraw.
  if (windowIconLevel_ == level) return;
  setWindowIcon(LevelIcon(level));
  windowIconLevel_ = level;
}

void MainView::SetAutoSizedText(QLabel* label, const std::string& text) {
  label->setText(Q(text));
  // Measuring shapes the whole text, which would be most of a tick's work;
  // while the window is hidden nobody sees the width, so it waits for the
  // next showing.
  if (!isVisible()) return;
  const int sizeBefore = label->font().pixelSize();
  const TextFit fit = FitToText(label);
  if (fit.pixelSize != sizeBefore) controller_.Trace(FitTrace(label, fit).toStdString());
}

TextFit MainView::FitToText(QLabel* label) {
  // The label takes its text's width up to the window's right edge, where a
  // text that does not fit even in the smallest size is cut.
  const int room = kClientWidth - label->x();
  const TextFit fit = FitFont(label, label->text(), room, kFontPixelSize);
  label->resize(std::min(fit.textWidth, room), kLineHeight);
  return fit;
}

void MainView::FitTexts() {
  for (QLabel* label : {Label1, Label2, Label3, Label4}) {
    controller_.Trace(FitTrace(label, FitToText(label)).toStdString());
  }
  // The rest keep their boxes; their fonts are fitted only: a style with a
  // larger check box or wider button margins leaves less room for the text.
  const struct {
    QWidget* control;
    QString text;
    int pixelSize;
    bool bold;
  } fixed[] = {
      {Label5, Label5->text(), kFontPixelSize, false},
      {Label6, Label6->text(), kFontPixelSize, false},
      {Label7, Label7->text(), kWarningPixelSize, true},
      {Button1, Button1->text(), kFontPixelSize, false},
      {CheckBox1, CheckBox1->text(), kFontPixelSize, false},
      {CheckBox2, CheckBox2->text(), kFontPixelSize, false},
  };
  for (const auto& c : fixed) {
    const TextFit fit = FitFont(c.control, c.text, TextRoom(c.control), c.pixelSize, c.bold);
    controller_.Trace(FitTrace(c.control, fit).toStdString());
  }
}

void MainView::ShowWindow(bool first) {
  const auto centre = [this] {
    const QRect work = screen()->availableGeometry();
    const QSize outer = frameGeometry().size();
    const Rect r =
        CentredIn({work.left(), work.top(), work.left() + work.width(), work.top() + work.height()},
                  outer.width(), outer.height());
    move(r.left, r.top);
  };
  if (first) centre();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  // The frame's size is known only once the window manager has framed the
  // window; the first placement is done again with it.
  if (first) QTimer::singleShot(250, this, centre);
}

void MainView::AllowMinimizeWithoutTray() {
  // Flags change only while hidden: changing them on a shown window remaps it.
  if (isVisible() || (windowFlags() & Qt::WindowMinimizeButtonHint)) return;
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
}

QString MainView::FocusName() const {
  const QWidget* focus = focusWidget();
  return focus != nullptr ? focus->objectName() : QString();
}

std::optional<QPoint> MainView::AboutPosition() const {
  if (form2_ == nullptr || !form2_->Placed()) return std::nullopt;
  return form2_->geometry().topLeft();
}

void MainView::showEvent(QShowEvent* event) {
  // Sent before the window is mapped, so it appears with the latest caption
  // and texts that fit.
  ShowCaption();
  FitTexts();
  QMainWindow::showEvent(event);
}

void MainView::closeEvent(QCloseEvent* event) {
  event->ignore();
  controller_.FormClose();
}

bool MainView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (auto* slider = qobject_cast<QSlider*>(watched)) {
      return SliderKey(slider, static_cast<QKeyEvent*>(event)->key());
    }
  }
  if (event->type() == QEvent::ToolTip) {
    if (const auto* box = qobject_cast<QWidget*>(watched)) {
      controller_.Trace("hint: " + box->toolTip().toStdString());
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Up, Down, Page Up and Page Down move the thumb as on a Windows slider:
// Up and Page Up toward the minimum. Qt moves it the other way; Left,
// Right, Home and End already agree.
bool MainView::SliderKey(QSlider* slider, int key) {
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  switch (key) {
    case Qt::Key_Up:
      action = QAbstractSlider::SliderSingleStepSub;
      break;
    case Qt::Key_Down:
      action = QAbstractSlider::SliderSingleStepAdd;
      break;
    case Qt::Key_PageUp:
      action = QAbstractSlider::SliderPageStepSub;
      break;
    case Qt::Key_PageDown:
      action = QAbstractSlider::SliderPageStepAdd;
      break;
    default:
      return false;
  }
  slider->triggerAction(action);
  return true;
}

void MainView::TrackBar1Change() {
  controller_.TrackBar1Change(TrackBar1->value());
}

void MainView::TrackBar2Change() {
  controller_.TrackBar2Change(TrackBar2->value());
  ShowAlpha();
}

void MainView::CheckBox1Click() {
  controller_.CheckBox1Click(CheckBox1->isChecked());
}

void MainView::CheckBox2Click() {
  controller_.CheckBox2Click(CheckBox2->isChecked());
}

void MainView::Button1Click() {
  controller_.Button1Click();
}

void MainView::OnHelpClicked() {
  QString message = Q(text::kHelpText);
  message.replace('\r', '\n');
  QMessageBox box(QMessageBox::Information, Q(text::kHelpCaption), message, QMessageBox::NoButton,
                  this);
  QPushButton* ok = box.addButton(Q(text::kOk), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  // Blocks this window only: the timer and the tray icon go on.
  box.setWindowModality(Qt::WindowModal);
  // Centred on the screen, not over this window: placed once it is shown
  // and has its size.
  const auto centre = [&box] {
    const QRect area = box.screen()->geometry();
    const QSize outer = box.frameGeometry().size();
    const Rect r =
        CentredIn({area.left(), area.top(), area.left() + area.width(), area.top() + area.height()},
                  outer.width(), outer.height());
    box.move(r.left, r.top);
  };
  QTimer::singleShot(0, &box, centre);
  QTimer::singleShot(250, &box, centre);  // again once the frame is known
  box.exec();
}

void MainView::OnAboutClicked() {
  // Made at the first asking; where it was left is kept across windows.
  if (form2_ == nullptr) {
    form2_ = std::make_unique<TForm2>(this);
    if (const auto at = controller_.State().aboutPosition) form2_->PlaceAt(*at);
  }
  form2_->ShowAbout();
  setEnabled(false);
}

}  // namespace pirkamero::linux_edition
