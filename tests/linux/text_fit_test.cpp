// The windows' texts fit their controls whatever fonts are installed. Run
// with the machine's fonts, and with DejaVu Sans alone
// (PIRKAMERO_TEST_FONTS=dejavu), one of the widest faces a desktop may
// fall back to when none of the window's own is there.
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "about_window.h"
#include "form.h"
#include "linux_fakes.h"
#include "main_view.h"
#include "main_window.h"
#include "text_fit.h"
#include "window_font.h"

using namespace pirkamero;
using namespace pirkamero::linux;
using namespace pirkamero::testing;

namespace {

int Advance(const QWidget* control, const QString& text) {
  return QFontMetrics(control->font()).horizontalAdvance(text);
}

QString TextOf(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  return qobject_cast<const QAbstractButton*>(control)->text();
}

// Each named control's text fits the room it has, in the font it really got.
void VerifyFits(const QWidget& window, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const auto* control = window.findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, name);
    const QString text = TextOf(control);
    const int advance = Advance(control, text);
    const int room = TextRoom(control);
    QVERIFY2(advance <= room,
             qPrintable(QString("%1 \"%2\": %3 of %4 px").arg(name, text).arg(advance).arg(room)));
    QVERIFY2(control->font().pixelSize() >= kSmallestPixelSize, name);
  }
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString family = QFontInfo(WindowFont(11)).family();
    qInfo("the windows' face here: %s", qPrintable(family));
    if (qgetenv("PIRKAMERO_TEST_FONTS") == "dejavu") QCOMPARE(family, QString("DejaVu Sans"));
  }

  void fitFontTakesTheLargestSizeThatFits_data() {
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("shrinks");
    QTest::addColumn<bool>("fits");
    QTest::newRow("room to spare") << 1000 << false << true;
    QTest::newRow("just the width at 11 px") << -1 << false << true;
    QTest::newRow("a pixel less") << -2 << true << true;
    QTest::newRow("no room at any size") << 5 << true << false;
  }
  void fitFontTakesTheLargestSizeThatFits() {
    QFETCH(int, room);
    QFETCH(bool, shrinks);
    QFETCH(bool, fits);
    QLabel label;
    const QString text = "Automatikus indítás";
    const int full = QFontMetrics(WindowFont(11)).horizontalAdvance(text);
    if (room < 0) room = full + 1 + room;  // -1: exactly; -2: one pixel short
    const TextFit fit = FitFont(&label, text, room, 11);
    QCOMPARE(fit.Fits(), fits);
    QCOMPARE(fit.pixelSize < 11, shrinks);
    QCOMPARE(label.font().pixelSize(), fit.pixelSize);
    QCOMPARE(fit.textWidth, Advance(&label, text));
    if (!fits) QCOMPARE(fit.pixelSize, kSmallestPixelSize);
    // The largest that fits: one size up would not.
    if (shrinks && fits) {
      QVERIFY(QFontMetrics(WindowFont(fit.pixelSize + 1)).horizontalAdvance(text) > room);
    }
  }

  void mainWindowTextsFit_data() {
    QTest::addColumn<quint64>("totalMB");
    QTest::addColumn<quint64>("availableMB");
    QTest::newRow("2 GB, 5 MB free: the warning shown") << quint64(2048) << quint64(5);
    QTest::newRow("64 GB, the longest figures") << quint64(65536) << quint64(40000);
  }
  void mainWindowTextsFit() {
    QFETCH(quint64, totalMB);
    QFETCH(quint64, availableMB);
    FakePorts fake;
    fake.counters.next = CounterSample::Of({totalMB * kMB, availableMB * kMB});
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    VerifyFits(form, {"Label5", "Label6", "Label7", "Button1", "CheckBox1", "CheckBox2"});
    // The self-sizing labels are as wide as their whole text, inside the window.
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
      const auto* label = form.findChild<QLabel*>(name);
      QCOMPARE(label->width(), Advance(label, label->text()));
      QVERIFY2(label->geometry().right() < pirkamero::form::kForm1.client.width, name);
      QVERIFY2(label->font().pixelSize() >= kSmallestPixelSize, name);
    }
    // A longer figure on a later tick still fits.
    fake.counters.next = CounterSample::Of({totalMB * kMB, (totalMB - 1) * kMB});
    controller.timer1timer();
    const auto* label1 = form.findChild<QLabel*>("Label1");
    QCOMPARE(label1->width(), Advance(label1, label1->text()));
  }

  void aboutWindowTextsFit() {
    QWidget form1;
    TForm2 form2(&form1);
    form2.ShowAbout();
    QVERIFY(QTest::qWaitForWindowExposed(&form2));
    VerifyFits(form2, {"Label1", "Label2", "Label3", "Label4", "Label5", "Button1"});
  }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
