// The locale's time style reaches the log's time text.
#include <QTest>
#include <clocale>

#include "time_style_linux.h"

using namespace pirkamero;
using namespace pirkamero::linux_edition;

class TimeStyleLinuxTest : public QObject {
  Q_OBJECT

 private slots:
  void cLocaleIsTwentyFourHourWithLeadingZeros() {
    QVERIFY(std::setlocale(LC_TIME, "C") != nullptr);
    const TimeStyle style = LocaleTimeStyle();
    QVERIFY(!style.twelveHour);
    QCOMPARE(TimeText(style, {9, 5, 7}), std::string("09:05:07"));
    QCOMPARE(TimeText(style, {14, 3, 27}), std::string("14:03:27"));
  }
};

QTEST_GUILESS_MAIN(TimeStyleLinuxTest)
#include "time_style_linux_test.moc"
