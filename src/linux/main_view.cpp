#include "main_view.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "form.h"
#include "gauge.h"
#include "level_icons.h"
#include "main_window.h"
#include "qt_text.h"
#include "screen_place.h"
#include "text_fit.h"
#include "translucency.h"
#include "ui_strings.h"
#include "window_font.h"

namespace pirkamero::linux {

MainView::MainView(TForm1& controller)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      controller_(controller) {
  setObjectName("Form1");
  setWindowTitle(Q(text::kForm1Caption));
  setFont(WindowFont(kFontPixelSize));
  const MainViewState& state = controller_.State();
  move(form::kForm1.place.x, form::kForm1.place.y);

  QWidget* client = BuildControls();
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

  FollowScreens();

  // What the controller kept while there was no window.
  ShowFigures();
  ShowIcon();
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
  // What the window's pictures left in Qt's shared cache goes with it.
  QPixmapCache::clear();
}

void MainView::ShowFigures() {
  const MainViewState& state = controller_.State();
  if (Label2->text() != Q(state.label2)) SetAutoSizedText(Label2, state.label2);
  Gauge1->SetProgress(state.gauge1);
  Gauge2->SetProgress(state.gauge2);
  Gauge3->SetProgress(state.gauge3);
  Gauge1->SetForeColor(state.gauge1Colour);
  Label7->setVisible(state.label7Visible);
  SetAutoSizedText(Label1, state.label1);
}

void MainView::ShowIcon() {
  const Level level = controller_.State().iconLevel;
  // Setting the same picture again would only make the window manager redraw.
  if (windowIconLevel_ == level) return;
  setWindowIcon(LevelIcon(level));
  windowIconLevel_ = level;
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
  const int room = form::kForm1.client.width - label->x();
  const TextFit fit = FitFont(label, label->text(), room, kFontPixelSize);
  label->resize(std::min(fit.textWidth, room), label->height());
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

void MainView::FollowScreens() {
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  connect(qApp, &QGuiApplication::screenAdded, this, &MainView::WatchScreen);
  connect(qApp, &QGuiApplication::screenRemoved, this, &MainView::KeepOnAScreen,
          Qt::QueuedConnection);
}

void MainView::WatchScreen(QScreen* screen) {
  // Queued: a change of mode moves several of a screen's figures one after
  // another, and the window is placed against them all.
  connect(screen, &QScreen::geometryChanged, this, &MainView::KeepOnAScreen, Qt::QueuedConnection);
  connect(screen, &QScreen::availableGeometryChanged, this, &MainView::KeepOnAScreen,
          Qt::QueuedConnection);
}

void MainView::KeepOnAScreen() {
  if (!isVisible()) return;  // a hidden window is placed at its next showing
  const QRect place = OnAScreen(geometry(), Centring::Available);
  if (place != geometry()) setGeometry(place);
}

void MainView::ShowWindow(bool first) {
  const auto centre = [this] { CentreOnItsScreen(*this, Centring::Available); };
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
  if (event->type() == QEvent::ToolTip) {
    if (const auto* box = qobject_cast<QWidget*>(watched)) {
      controller_.Trace("hint: " + box->toolTip().toStdString());
    }
  }
  return QMainWindow::eventFilter(watched, event);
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

// The help message and the About window are the controller's, as on the
// other edition; they still open over this window.
void MainView::OnHelpClicked() {
  controller_.OnHelpClicked();
}

void MainView::OnAboutClicked() {
  controller_.OnAboutClicked();
}

}  // namespace pirkamero::linux
