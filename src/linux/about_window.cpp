#include "about_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "form.h"
#include "form_widgets.h"
#include "level_icons.h"
#include "qt_text.h"
#include "screen_place.h"
#include "text_fit.h"
#include "ui_strings.h"
#include "window_font.h"

namespace pirkamero::linux {
namespace {

// The picture for the screen's density: on a dense screen the one drawn at
// twice the size, so it stays sharp instead of being scaled up.
QPixmap Picture(const QString& name, qreal pixelRatio) {
  if (pixelRatio > 1.0) {
    QPixmap sharp = ArtPicture(name + "@2x.png");
    sharp.setDevicePixelRatio(2.0);
    return sharp;
  }
  return ArtPicture(name + ".bmp");
}

// An icon without a picture. As a window's own icon it keeps Qt from giving
// the window the application's icon, and the window shows none.
class NoPicture : public QIconEngine {
 public:
  void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
  QPixmap pixmap(const QSize&, QIcon::Mode, QIcon::State) override { return {}; }
  QIconEngine* clone() const override { return new NoPicture; }
  bool isNull() override { return false; }
};

}  // namespace

TForm2::TForm2(QWidget* form1)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form1_(form1) {
  setObjectName("Form2");
  setWindowTitle(Q(text::kForm2Caption));
  setFixedSize(form::kForm2.client.width, form::kForm2.client.height);
  setFont(WindowFont(11));
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  black.setColor(QPalette::WindowText, Qt::white);
  setPalette(black);
  setAutoFillBackground(true);
  move(form::kForm2.place.x, form::kForm2.place.y);
}

// The pictures, texts and button are made at the first showing: a copy
// whose About window is never opened does not carry them.
void TForm2::BuildContent() {
  // Drawing order: each lies over the ones before it.
  MakeControls(this, form::kForm2);
  const auto find = [this]<class T>(T*& member, const char* name) { member = findChild<T*>(name); };
  find(Image2, "Image2");
  find(Label1, "Label1");
  find(Label2, "Label2");
  find(Image1, "Image1");
  find(Label3, "Label3");
  find(Label5, "Label5");
  find(Label4, "Label4");
  find(Button1, "Button1");
  // Each picture drawn unscaled from its box's top-left corner, cut at the
  // box.
  for (const auto& [image, picture] : {std::pair{Image2, "modules"}, std::pair{Image1, "logo"}}) {
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(Picture(picture, devicePixelRatioF()));
  }
  Button1->setAutoDefault(true);  // Enter presses it, as Space does
  // The button keeps the desktop's own colours (a dark theme's too), not
  // the white text of the window's black ground.
  Button1->setPalette(QApplication::palette(Button1));
  Button1->setFocus();
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  // Texts keep their boxes and take a smaller size where the desktop's
  // fonts are wider.
  const struct {
    QWidget* control;
    QString text;
    int pixelSize;
  } texts[] = {
      {Label1, Label1->text(), 11}, {Label2, Label2->text(), 16}, {Label3, Label3->text(), 11},
      {Label5, Label5->text(), 11}, {Label4, Label4->text(), 11}, {Button1, Button1->text(), 11},
  };
  for (const auto& t : texts) FitFont(t.control, t.text, TextRoom(t.control), t.pixelSize);

  // A tool window shows no icon. The window's own icon is what Qt passes on
  // when it shows the window; without one it passes the application's.
  const QIcon none(new NoPicture);
  setWindowIcon(none);
  create();
  windowHandle()->setIcon(none);
}

void TForm2::ShowAbout() {
  const bool first = !placed_;
  const auto centre = [this] { CentreOnItsScreen(*this, Centring::WholeScreen); };
  if (!built_) {
    built_ = true;
    BuildContent();
  }
  if (first) {
    placed_ = true;
    centre();
  }
  show();
  raise();
  activateWindow();
  Button1->setFocus();
  if (first) QTimer::singleShot(250, this, centre);
}

void TForm2::PlaceAt(QPoint at) {
  // Inside the frame: a new window has none yet, which a move() would take
  // for nought.
  setGeometry(OnAScreen(QRect(at, size()), Centring::WholeScreen));
  placed_ = true;
}

void TForm2::Button1Click() {
  close();
}

void TForm2::closeEvent(QCloseEvent* event) {
  form1_->setEnabled(true);
  event->accept();  // hidden, not destroyed: the next "Névjegy" shows it again
}

}  // namespace pirkamero::linux
