#include "about_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "level_icons.h"
#include "qt_text.h"
#include "screen_place.h"
#include "text_fit.h"
#include "ui_strings.h"
#include "window_font.h"

namespace pirkamero::linux {
namespace {

QLabel* MakeText(QWidget* parent, const char* name, std::string_view text, QRect bounds) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(name);
  label->setGeometry(bounds);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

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

// A picture drawn unscaled from its box's top-left corner, cut at the box.
QLabel* MakePicture(QWidget* parent, const char* name, const QString& picture, QRect bounds) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(bounds);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setPixmap(Picture(picture, parent->devicePixelRatioF()));
  return label;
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
  setFixedSize(193, 248);
  setFont(WindowFont(11));
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  black.setColor(QPalette::WindowText, Qt::white);
  setPalette(black);
  setAutoFillBackground(true);
  move(268, 126);
}

// The pictures, texts and button are made at the first showing: a copy
// whose About window is never opened does not carry them.
void TForm2::BuildContent() {
  // Drawing order: each lies over the ones before it.
  Image2 = MakePicture(this, "Image2", "modules", {32, 0, 129, 241});
  Label1 = MakeText(this, "Label1", text::kAboutTitle, {32, 96, 129, 13});
  Label2 = MakeText(this, "Label2", text::kAboutAuthor, {40, 160, 112, 20});
  Image1 = MakePicture(this, "Image1", "logo", {24, 8, 144, 73});
  Label3 = MakeText(this, "Label3", text::kAboutMade, {0, 232, 193, 13});
  Label5 = MakeText(this, "Label5", text::kAboutWrittenBy, {40, 144, 113, 13});
  Label4 = MakeText(this, "Label4", text::kAboutVersion, {32, 112, 121, 13});
  Button1 = new QPushButton(Q(text::kOk), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(40, 184, 113, 41);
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
