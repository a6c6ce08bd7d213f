// The counters from meminfo texts, good and broken, and from the real file.
#include <QFile>
#include <QTemporaryDir>

#include <QTest>
#include <cstdio>

#include "memory_counters_linux.h"

using namespace pirkamero;
using namespace pirkamero::linux;

// Checks how meminfo text becomes a CounterSample holding either the counters in bytes or an error
// message. The table rows go straight to ParseMeminfo; the later tests go through
// MemoryCountersLinux::Read, first with files in a temporary directory and finally with its
// default path. The rewriting and replacing tests keep one reader over several reads, because what
// it carries from one read to the next is the thing under test. The others start from a fresh
// sample, so they don't depend on order.
Q_DECLARE_METATYPE(std::string)

class MeminfoLinuxTest : public QObject {
  Q_OBJECT

 private slots:
  void parses_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("total");      // bytes; 0 when it must fail
    QTest::addColumn<quint64>("available");  // bytes
    QTest::addColumn<QString>("error");      // part of the message
    QTest::newRow("kernel layout")
        << QByteArray(
               "MemTotal:        2097152 kB\nMemFree:          100000 kB\n"
               "MemAvailable:     524288 kB\nBuffers:           10000 kB\n")
        << quint64(2097152) * 1024 << quint64(524288) * 1024 << QString();
    // The two lines come in the opposite order to the row above, so the parser can't rely on
    // MemTotal being first. 67108864 kB is 64 GiB, or 68719476736 bytes, which a 32-bit count
    // would lose.
    QTest::newRow("beyond 4 GiB, no final newline")
        << QByteArray("MemAvailable: 33554432 kB\nMemTotal: 67108864 kB")
        << quint64(67108864) * 1024 << quint64(33554432) * 1024 << QString();
    // Zero is a valid figure for available memory, though a zero total is refused further down.
    QTest::newRow("nothing available") << QByteArray("MemTotal: 1024 kB\nMemAvailable: 0 kB\n")
                                       << quint64(1024 * 1024) << quint64(0) << QString();
    QTest::newRow("empty") << QByteArray() << quint64(0) << quint64(0) << "No MemTotal";
    QTest::newRow("old kernel without MemAvailable")
        << QByteArray("MemTotal: 2048 kB\nMemFree: 1024 kB\n") << quint64(0) << quint64(0)
        << "No MemAvailable";
    QTest::newRow("not a number") << QByteArray("MemTotal: lots kB\nMemAvailable: 1 kB\n")
                                  << quint64(0) << quint64(0) << "Malformed MemTotal";
    QTest::newRow("no unit") << QByteArray("MemTotal: 2048\nMemAvailable: 1 kB\n") << quint64(0)
                             << quint64(0) << "Malformed MemTotal";
    // The sign must be rejected: -1 read into an unsigned type would turn into an enormous amount
    // of free memory.
    QTest::newRow("negative") << QByteArray("MemTotal: 2048 kB\nMemAvailable: -1 kB\n")
                              << quint64(0) << quint64(0) << "Malformed MemAvailable";
    // The number is about 10^20, while 64 bits end near 1.8 * 10^19, so the digits alone already
    // overflow.
    QTest::newRow("overflows 64 bits")
        << QByteArray("MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n") << quint64(0)
        << quint64(0) << "Malformed MemTotal";
    // 18014398509481984 is 2^54 and fits in 64 bits, but times 1024 it is 2^64, one more than the
    // largest value. An unchecked multiplication would wrap to 0.
    QTest::newRow("too large in bytes")
        << QByteArray("MemTotal: 18014398509481984 kB\nMemAvailable: 1 kB\n") << quint64(0)
        << quint64(0) << "Malformed MemTotal";
    QTest::newRow("zero total") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n") << quint64(0)
                                << quint64(0) << "MemTotal is zero";
    // The literal is split after \x7f because the E that follows is a hex digit and would be taken
    // into the escape. The length 10 is given since the text holds zero bytes; without it the
    // array would end at the first of them.
    QTest::newRow("binary garbage") << QByteArray(
                                           "\x7f"
                                           "ELF\x02\x01\x01\0\0\0",
                                           10)
                                    << quint64(0) << quint64(0) << "No MemTotal";
  }

  void parses() {
    QFETCH(QByteArray, text);
    QFETCH(quint64, total);
    QFETCH(quint64, available);
    QFETCH(QString, error);
    // The size is passed along so that zero bytes inside the text reach the parser too.
    const CounterSample sample = ParseMeminfo(std::string_view(text.constData(), text.size()));
    // An empty expected error marks a row that must succeed; the byte columns are compared only
    // then.
    if (error.isEmpty()) {
      QVERIFY2(sample.counters.has_value(), sample.error.c_str());
      QCOMPARE(quint64(sample.counters->totalBytes), total);
      QCOMPARE(quint64(sample.counters->availBytes), available);
    } else {
      QVERIFY(!sample.counters.has_value());
      QVERIFY2(QString::fromStdString(sample.error).contains(error), sample.error.c_str());
    }
  }

  // The directory is new and empty, so the path can't exist. The message has to give both the path
  // and the system's reason.
  void aMissingFileIsReportedByName() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("meminfo").toStdString();
    const CounterSample sample = MemoryCountersLinux(path).Read();
    QVERIFY(!sample.counters.has_value());
    QVERIFY2(sample.error.find(path) != std::string::npos, sample.error.c_str());
    QVERIFY2(sample.error.find("No such file") != std::string::npos, sample.error.c_str());
  }

  // One reader across ticks while the file's contents change in place (the
  // same inode, as a test's fake is rewritten): each read sees the whole of
  // the current text, however it grew or shrank, and a broken text is
  // reported and then recovered from.
  void followsAFileRewrittenInPlace() {
    QTemporaryDir dir;
    const QString path = dir.filePath("meminfo");
    const QByteArray good = "MemTotal: 2097152 kB\nMemAvailable: 524288 kB\n";
    struct Step {
      const char* name;
      QByteArray text;
      quint64 availableKb;  // 0: must fail
      const char* error;
    };
    // The order matters: the shorter text follows a longer one to show up leftovers, and a good
    // text comes after each run of failures to prove the reader recovers. The 9000 '#' characters
    // push both counters far into the text, and 2 << 20 makes 2 MiB, which must be refused for its
    // size.
    const Step steps[] = {
        {"good", good, 524288, ""},
        {"shorter", "MemTotal: 2048 kB\nMemAvailable: 1 kB\n", 1, ""},
        {"empty", "", 0, "No MemTotal"},
        {"good again", good, 524288, ""},
        {"beyond the first read's buffer",
         QByteArray(9000, '#') + "\nMemTotal: 2097152 kB\nMemAvailable: 1024 kB\n", 1024, ""},
        {"malformed", "MemTotal: lots kB\nMemAvailable: 1 kB\n", 0, "Malformed MemTotal"},
        {"far too large", QByteArray(2 << 20, '#'), 0, "too large"},
        {"good at last", good, 524288, ""},
    };
    // Made once, outside the loop, so that all steps share whatever the reader keeps between
    // reads.
    MemoryCountersLinux counters(path.toStdString());
    QFile file(path);
    for (const Step& step : steps) {
      // ReadWrite keeps the inode; resize cuts what the old text left beyond.
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.resize(0));
      QCOMPARE(file.write(step.text), qint64(step.text.size()));
      // Closing flushes QFile's buffer; without it the reader could see an empty or partial text.
      file.close();
      const CounterSample sample = counters.Read();
      if (step.availableKb != 0) {
        QVERIFY2(sample.counters.has_value(),
                 (std::string(step.name) + ": " + sample.error).c_str());
        QCOMPARE(quint64(sample.counters->availBytes), quint64(step.availableKb) * 1024);
      } else {
        // The step's name is the failure message here, as a sample that wrongly succeeded has no
        // useful error to print.
        QVERIFY2(!sample.counters.has_value(), step.name);
        QVERIFY2(sample.error.find(step.error) != std::string::npos, sample.error.c_str());
      }
    }
  }

  // After a failed read the path is opened again, so a file put in place
  // meanwhile (created, renamed or mounted over it) is the one read.
  void aFileReplacedAfterAFailureIsRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath("meminfo");
    MemoryCountersLinux counters(path.toStdString());
    QVERIFY(!counters.Read().counters.has_value());  // missing
    // Writes the text beside the target and renames it over the path, so the path leads to a new
    // inode. A reader still holding the earlier file open would go on seeing the earlier text.
    auto put = [&](const QByteArray& text) {
      QFile next(dir.filePath("next"));
      QVERIFY(next.open(QIODevice::WriteOnly));
      next.write(text);
      next.close();
      QVERIFY(::rename(QFile::encodeName(next.fileName()), QFile::encodeName(path)) == 0);
    };
    // This file opens but lacks MemAvailable, so the second failure is one of content, not of
    // opening. The path has to be opened again after this kind too.
    put("MemTotal: 1024 kB\n");
    QVERIFY(!counters.Read().counters.has_value());  // no MemAvailable
    put("MemTotal: 1024 kB\nMemAvailable: 512 kB\n");
    const CounterSample sample = counters.Read();
    QVERIFY2(sample.counters.has_value(), sample.error.c_str());
    QCOMPARE(quint64(sample.counters->availBytes), quint64(512 * 1024));
  }

  void readsTheRealFile() {
    const CounterSample sample = MemoryCountersLinux().Read();
    QVERIFY2(sample.counters.has_value(), sample.error.c_str());
    QVERIFY(sample.counters->totalBytes > 0);
    // The live values change from moment to moment, so only their relation can be checked.
    QVERIFY(sample.counters->availBytes <= sample.counters->totalBytes);
  }
};

// A core application is enough here, so the test runs without a display.
QTEST_GUILESS_MAIN(MeminfoLinuxTest)
#include "memory_counters_linux_test.moc"
