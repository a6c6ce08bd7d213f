// The locale's time style reaches the log's time text.
#include <QTest>
#include <clocale>
#include <ctime>

#include "time_style_linux.h"

using namespace pirkamero;
using namespace pirkamero::linux;

class TimeStyleLinuxTest : public QObject {
  Q_OBJECT

 private slots:
  void cLocaleIsTwentyFourHourWithLeadingZeros() {
    QVERIFY(std::setlocale(LC_TIME, "C") != nullptr);
    const TimeStyle style = UserTimeStyle();
    QVERIFY(!style.twelveHour);
    QCOMPARE(TimeText(style, {9, 5, 7}), std::string("09:05:07"));
    QCOMPARE(TimeText(style, {14, 3, 27}), std::string("14:03:27"));
  }

  // The zone changed while the program runs, as timedatectl does: the next
  // reading is in the new zone.
  void theClockFollowsAZoneChange() {
    const QByteArray before = qgetenv("TZ");
    const auto seconds = [](TimeOfDay t) { return t.hour * 3600 + t.minute * 60 + t.second; };
    ClockLinux clock;
    qputenv("TZ", "UTC0");
    const int utc = seconds(clock.Now());
    qputenv("TZ", "XYZ-5");  // five hours east
    const int east = seconds(clock.Now());
    if (before.isNull())
      qunsetenv("TZ");
    else
      qputenv("TZ", before);
    tzset();
    const int shift = ((east - utc) % 86400 + 86400) % 86400;
    // Both readings fall within a second or two of each other.
    QVERIFY2(shift >= 5 * 3600 && shift <= 5 * 3600 + 2, QByteArray::number(shift).constData());
  }
};

QTEST_GUILESS_MAIN(TimeStyleLinuxTest)
#include "time_style_linux_test.moc"
