// The gauge: clamping, repainting only on change, and the text drawn in the
// inverse of what lies beneath each of its pixels.
#include <QTest>

#include "gauge.h"
#include "window_font.h"

using namespace pirkamero;
using namespace pirkamero::linux;

Q_DECLARE_METATYPE(pirkamero::Rgb)

namespace {

QRgb Of(Rgb c) {
  return qRgb(c.r, c.g, c.b);
}

}  // namespace

class GaugeTest : public QObject {
  Q_OBJECT

 private slots:
  void progressIsClamped() {
    Gauge gauge;
    const int cases[][2] = {{150, 100}, {-5, 0}, {45, 45}, {100, 100}, {0, 0}};
    for (const auto& c : cases) {
      gauge.SetProgress(c[0]);
      QCOMPARE(gauge.Progress(), c[1]);
    }
  }

  void repaintsOnlyWhenThePictureChanges() {
    QWidget window;
    window.resize(300, 60);
    auto* gauge = new Gauge(&window);
    gauge->setGeometry(8, 8, 273, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(gauge->PaintCount() > 0);
    QTest::qWait(50);
    int paints = gauge->PaintCount();

    gauge->SetProgress(0);   // as it is
    gauge->SetProgress(-7);  // clamps to the same
    gauge->SetForeColor(kBlack);
    QTest::qWait(50);
    QCOMPARE(gauge->PaintCount(), paints);

    gauge->SetProgress(42);
    QTRY_COMPARE(gauge->PaintCount(), paints + 1);
    paints = gauge->PaintCount();
    gauge->SetForeColor(kLime);
    QTRY_COMPARE(gauge->PaintCount(), paints + 1);
    paints = gauge->PaintCount();
    gauge->SetProgress(42);
    gauge->SetForeColor(kLime);
    QTest::qWait(50);
    QCOMPARE(gauge->PaintCount(), paints);
  }

  void textIsTheInverseOfWhatLiesBeneath_data() {
    QTest::addColumn<int>("progress");
    QTest::addColumn<Rgb>("fore");
    QTest::newRow("0%: black on white") << 0 << kBlack;
    QTest::newRow("100% lime: magenta") << 100 << kLime;
    QTest::newRow("100% yellow: blue") << 100 << kYellow;
    QTest::newRow("100% red: cyan") << 100 << kRed;
    QTest::newRow("100% black: white") << 100 << kBlack;
    QTest::newRow("50% lime: straddles") << 50 << kLime;
  }

  void textIsTheInverseOfWhatLiesBeneath() {
    QFETCH(int, progress);
    QFETCH(Rgb, fore);
    Gauge gauge;
    gauge.setFont(WindowFont(11));
    gauge.resize(273, 25);
    gauge.SetProgress(progress);
    gauge.SetForeColor(fore);
    const QImage image = gauge.Render();
    const int innerWidth = image.width() - 2;
    const int bar = innerWidth * progress / 100;

    // Border all round.
    for (int x = 0; x < image.width(); ++x) {
      QCOMPARE(image.pixel(x, 0), qRgb(0, 0, 0));
      QCOMPARE(image.pixel(x, image.height() - 1), qRgb(0, 0, 0));
    }
    int textPixels[2] = {0, 0};  // over the bar, over the background
    for (int y = 1; y < image.height() - 1; ++y) {
      for (int x = 1; x < image.width() - 1; ++x) {
        const bool onBar = x - 1 < bar;
        const QRgb beneath = onBar ? Of(fore) : Of(kWhite);
        const QRgb inverse = onBar ? Of(Inverse(fore)) : Of(Inverse(kWhite));
        const QRgb pixel = image.pixel(x, y);
        if (pixel == inverse) {
          ++textPixels[onBar ? 0 : 1];
        } else if (pixel != beneath) {
          QFAIL(qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
        }
      }
    }
    // The text "NN%" is there, in the middle, over whatever it crosses.
    const int centre = image.width() / 2;
    if (centre - 1 < bar) {
      QVERIFY(textPixels[0] > 20);
    } else {
      QVERIFY(textPixels[1] > 20);
    }
    if (progress == 50) {
      QVERIFY(textPixels[0] > 5);
      QVERIFY(textPixels[1] > 5);
    }
    // The top inner row carries no text: it shows the bar's exact length.
    if (bar > 0) QCOMPARE(image.pixel(bar, 1), Of(fore));
    if (bar < innerWidth) QCOMPARE(image.pixel(bar + 1, 1), qRgb(255, 255, 255));
  }

  // On a screen of pixel ratio 2 the picture has twice the pixels and its
  // text is drawn at that size: a 1x picture scaled up would have every
  // pixel of a letter doubled into a 2x2 block.
  void denseScreensGetTextDrawnAtTheirPixelRatio() {
    Gauge gauge;
    gauge.setFont(WindowFont(11));
    gauge.resize(273, 25);
    gauge.SetProgress(50);
    gauge.SetForeColor(kLime);
    const QImage image = gauge.Render(2.0);
    QCOMPARE(image.size(), QSize(546, 50));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    int unevenBlocks = 0;
    for (int y = 2; y + 1 < image.height() - 2; y += 2) {
      for (int x = 2; x + 1 < image.width() - 2; x += 2) {
        const QRgb p = image.pixel(x, y);
        if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
            image.pixel(x + 1, y + 1) != p) {
          ++unevenBlocks;
        }
      }
    }
    QVERIFY2(unevenBlocks > 10, qPrintable(QString::number(unevenBlocks)));
    // Still only the two colours beneath and their inverses.
    const QList<QRgb> allowed = {Of(kLime), Of(kWhite), Of(Inverse(kLime)), Of(Inverse(kWhite)),
                                 qRgb(0, 0, 0)};
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) QVERIFY(allowed.contains(image.pixel(x, y)));
    }
  }
};

QTEST_MAIN(GaugeTest)
#include "gauge_test.moc"
